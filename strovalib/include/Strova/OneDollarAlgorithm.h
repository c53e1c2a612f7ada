#ifndef STROVA_ONEDOLLARALGORITHM_H
#define STROVA_ONEDOLLARALGORITHM_H

#include <Strova/Algorithm.h>
#include <Strova/Export.h>
#include <Strova/GestureExample.h>
#include <Strova/Point2D.h>

#include <cstddef>
#include <vector>

namespace Strova {

// Template matcher: the drawn example is turned to the rotation (within
// +-angleRange degrees) that fits each trained example best, and compared point
// by point. Scores are similarities, 1 for a perfect match.
//
// prepareForRecognition() packs the trained examples once; recognize() packs
// them itself when gestures were trained since. Examples changed after that
// are seen only after the next prepareForRecognition().
class STROVA_API OneDollarAlgorithm : public Algorithm {
public:
    OneDollarAlgorithm();
    OneDollarAlgorithm(const OneDollarAlgorithm& other);
    OneDollarAlgorithm& operator=(const OneDollarAlgorithm& other);
    ~OneDollarAlgorithm() override;

    // Best five trained gestures with the input's stroke count, best first.
    // Gestures without examples are left out; an input without examples or
    // points gives an empty list.
    NBestList* recognize(Gesture* gesture) override;
    void prepareForRecognition() override;
    using Algorithm::train;
    void train(Gesture* gesture) override;

    double getPhi() const { return phi; }
    double getAngleRange() const { return angleRange; }
    double getAnglePrecision() const { return anglePrecision; }
    double getHalfDiagonal() const { return halfDiagonal; }

protected:
    typedef GestureExample<Point2D> Example;

    // Golden-section search of the rotation of candidate in [a, b] (radians);
    // the smallest mean distance found.
    double distanceAtBestAngle(const Example& candidate, const Example& templateExample, double a,
                               double b, double precision);
    // Mean distance between the candidate turned by angle about its centroid and
    // the template, over the points both have.
    double distanceAtAngle(const Example& candidate, const Example& templateExample, double angle);

private:
    struct PackedGesture {
        Gesture* gesture;
        std::size_t firstExample;
        std::size_t exampleCount;
    };
    struct PackedExample {
        Example* example;
        std::size_t offset;
        std::size_t count;
    };
    struct TemplatePoints {
        const double* x;
        const double* y;
        std::size_t count;
    };
    // One state of the golden-section search. Every search starts at the root
    // and takes the same angles for the same sequence of decisions, so the
    // angles and their cosines and sines are computed once.
    struct SearchNode {
        int less; // next node when f1 < f2, -1 when the search ends here
        int otherwise; // next node otherwise
        double cosine; // of the angle evaluated on entering this node
        double sine;
    };

    struct SearchTree {
        std::vector<SearchNode> nodes; // empty when the search is too deep to tabulate
        double rootCosines[2];
        double rootSines[2];
    };

    void pack();
    static SearchTree buildSearchTree(double phi, double angleRange, double anglePrecision);
    static int addSearchNode(SearchTree& tree, double phi, double precision, double a, double b,
                             double x1, double x2, double entered, int depth);
    void setCandidate(const Example& candidate);
    double meanDistance(const TemplatePoints& points, double cosine, double sine) const;
    void meanDistances(const TemplatePoints* lanes, const double* cosines, const double* sines,
                       double* out) const;
    double searchBestAngle(const TemplatePoints& points, double a, double b,
                           double precision) const;
    void searchBestAngles(const TemplatePoints* lanes, int laneCount, double* out) const;

    double phi;
    double angleRange;
    double anglePrecision;
    double halfDiagonal;

    bool packed;
    std::vector<PackedGesture> gestures;
    std::vector<PackedExample> examples;
    std::vector<double> templateX;
    std::vector<double> templateY;

    // Shared by all instances: the search parameters are constants.
    const SearchTree* searchTree;

    // Candidate relative to its centroid, and per-call scratch, reused.
    double centroidX;
    double centroidY;
    std::vector<double> candidateX;
    std::vector<double> candidateY;
    std::vector<std::size_t> selected;
    std::vector<double> distances;
};

} // namespace Strova

#endif
