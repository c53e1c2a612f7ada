/*
 * Compares the scores of recognize() with distances the tests work out themselves, through a
 * subclass that opens up the one-template rotation search. Drawings pass through a four-step chain
 * or start as a ready 64-point hook, become examples of gestures, and are trained before an input
 * is recognized. The expected score is 1 minus the distance over the half diagonal, with distances
 * averaged over a gesture's examples unless they are direction variants, where the best one
 * counts. The pool has to outlive the gestures that point at its examples, and gestures must stay
 * in place once trained, because results name them by address.
 */
#include "TestSupport.h"

#include <Strova/DirectionIndependencePreProcessor.h>
#include <Strova/NBestList.h>
#include <Strova/OneDollarAlgorithm.h>
#include <Strova/PreProcessorChain.h>
#include <Strova/ResamplePreProcessor.h>
#include <Strova/RotateToZeroPreProcessor.h>
#include <Strova/ScalePreProcessor.h>
#include <Strova/ToolKit.h>
#include <Strova/TranslateToOriginPreProcessor.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace StrovaTest;
using Strova::Gesture;
using Strova::ToolKit;

namespace {

const double pi = 2.0 * std::acos(0.0);
const double degrees = pi / 180.0;

class ExposedOneDollar : public Strova::OneDollarAlgorithm {
public:
    using OneDollarAlgorithm::distanceAtAngle;
    using OneDollarAlgorithm::distanceAtBestAngle;

    // The getters give degrees while the search takes radians, so the range of 45 becomes about
    // -0.785 to 0.785 and the precision of 2 becomes about 0.035.
    double searchOverRange(const Example& candidate, const Example& templateExample)
    {
        return distanceAtBestAngle(candidate, templateExample, -getAngleRange() * degrees,
                                   getAngleRange() * degrees, getAnglePrecision() * degrees);
    }
};

// Resample 64, rotate to zero, scale 250, translate to origin.
struct OneDollarChain {
    Strova::ResamplePreProcessor resample;
    Strova::RotateToZeroPreProcessor rotate;
    Strova::ScalePreProcessor scale;
    Strova::TranslateToOriginPreProcessor translate;
    Strova::PreProcessorChain chain;
    // The order matters. Rotation changes the bounding box, so scaling has to follow it, and
    // scaling multiplies the coordinates, which moves the centroid, so the move to the origin
    // comes last.
    OneDollarChain()
    {
        chain.add(&resample);
        chain.add(&rotate);
        chain.add(&scale);
        chain.add(&translate);
    }
    // Works on the example in place and hands back the pool's pointer, which is good only as long
    // as the pool lives.
    Example* processed(ExamplePool& pool, const Points& p)
    {
        Example* e = pool.make(p);
        chain.process(e);
        return e;
    }
};

// An asymmetric drawing, 64 points.
Points hook()
{
    // The path is about 226.2 long, so 64 points lie about 3.59 apart. The list is copied out
    // because the example ends with this function.
    Example e;
    e.setPoints(new Example::PointList(points({{0, 0}, {100, 0}, {100, 50}, {30, 80}})));
    Strova::ResamplePreProcessor().process(&e);
    return *e.getPoints();
}

// Turning a drawing about its centroid by an angle t moves its points by 2 sin(t/2) times this
// radius on average, which makes it the natural unit for tolerances. An empty list would divide
// zero by zero.
double meanRadius(const Points& p)
{
    Example e;
    e.setPoints(new Example::PointList(p));
    const Strova::Point2D c = ToolKit::centroid(e);
    double sum = 0.0;
    for (const Strova::Point2D& q : p)
        sum += ToolKit::distance(q, c);
    return sum / static_cast<double>(p.size());
}

} // namespace

TEST(OneDollarAlgorithm, Constants)
{
    const Strova::OneDollarAlgorithm algorithm;
    EXPECT_NEAR(algorithm.getPhi(), 0.6180339887, 1e-10);
    EXPECT_EQ(algorithm.getAngleRange(), 45.0);
    EXPECT_EQ(algorithm.getAnglePrecision(), 2.0);
    EXPECT_NEAR(algorithm.getHalfDiagonal(), 176.7767, 1e-4);
}

TEST(OneDollarAlgorithm, RotationSearchFindsTurnsWithinFortyFiveDegrees)
{
    struct Case {
        double turn;
        bool found;
    };
    const Points shape = hook();
    const double radius = meanRadius(shape);
    ExposedOneDollar algorithm;
    Example templateExample;
    templateExample.setPoints(new Example::PointList(shape));
    // The turns keep clear of the limit at 45 degrees. A candidate turned by 60 can be turned back
    // by 45 at most, which leaves 15 degrees of error.
    for (const Case& c : {Case{0, true}, Case{30, true}, Case{-30, true}, Case{40, true},
                          Case{60, false}, Case{-60, false}, Case{90, false}, Case{180, false}}) {
        Example candidate;
        candidate.setPoints(new Example::PointList(rotated(shape, c.turn * degrees)));
        const double d = algorithm.searchOverRange(candidate, templateExample);
        // An error of 2 degrees, the search precision, costs about 0.035 of the radius and passes
        // the 0.05 limit. The 15 degrees left over from a turn of 60 cost about 0.26, well above
        // 0.1.
        if (c.found)
            EXPECT_LT(d, 0.05 * radius) << c.turn << " degrees";
        else
            EXPECT_GT(d, 0.1 * radius) << c.turn << " degrees";
        // Turning back by exactly the turn restores the template.
        EXPECT_NEAR(algorithm.distanceAtAngle(candidate, templateExample, -c.turn * degrees), 0.0,
                    1e-9 * radius);
    }
}

TEST(OneDollarAlgorithm, IdenticalDrawingScoresJustBelowOne)
{
    ExamplePool pool;
    OneDollarChain chain;
    const SampleDrawing& drawing = sampleDrawings().front();
    Gesture trained(drawing.className);
    trained.addExample(chain.processed(pool, drawing.points));
    trained.setUsedPreProcessorChain(&chain.chain);
    Strova::OneDollarAlgorithm algorithm;
    algorithm.train(&trained);
    algorithm.prepareForRecognition();

    Gesture input("input");
    input.addExample(chain.processed(pool, drawing.points));
    ListPtr list(algorithm.recognize(&input));
    ASSERT_EQ(list->getNumberOfScores(), 1);
    // The search narrows in on an angle and need not hit zero exactly. A score of 0.99 allows a
    // mean distance of about 1.77, a hundredth of the half diagonal.
    EXPECT_GT(list->getFirst().getScore(), 0.99);
    EXPECT_LE(list->getFirst().getScore(), 1.0);
    EXPECT_EQ(list->getFirst().getExample(), *trained.begin());
}

// recognize() searches several templates side by side; its scores must equal
// the plain one-template search, whatever the number of templates and their
// lengths.
TEST(OneDollarAlgorithm, ScoresEqualThePlainSearch)
{
    ExamplePool pool;
    OneDollarChain chain;
    std::vector<Gesture> gestures;
    std::vector<std::vector<Example*>> trained;
    const std::vector<SampleDrawing>& drawings = sampleDrawings();
    // All gestures are created before any address is taken, since a growing vector would move them
    // and break both the training and the map keys below.
    for (std::size_t i = 0; i < 7; ++i)
        gestures.emplace_back("g" + std::to_string(i));
    for (std::size_t i = 0; i < gestures.size(); ++i) {
        // 1, 2, ... examples; the last two gestures get templates of another length.
        std::vector<Example*> examples;
        // The example counts are 1, 2, 3, 4, 5, 1 and 2, so groups of templates of several sizes
        // are covered.
        for (std::size_t k = 0; k <= i % 5; ++k) {
            Example* e = chain.processed(pool, drawings[(i * 5 + k) % drawings.size()].points);
            // Gesture 5 is cut to 50 points and gesture 6 grows to 70, while the candidates keep
            // 64.
            if (i == 5)
                e->getPoints()->resize(50);
            if (i == 6)
                e->getPoints()->insert(e->getPoints()->end(), 6, e->getPoints()->back());
            examples.push_back(e);
        }
        trained.push_back(examples);
    }
    ExposedOneDollar algorithm;
    for (std::size_t i = 0; i < gestures.size(); ++i) {
        for (Example* e : trained[i])
            gestures[i].addExample(e);
        algorithm.train(&gestures[i]);
    }
    algorithm.prepareForRecognition();

    for (std::size_t probe : {3u, 17u, 42u}) {
        Example* candidate = chain.processed(pool, drawings[probe % drawings.size()].points);
        std::map<const Gesture*, double> expected;
        for (std::size_t i = 0; i < gestures.size(); ++i) {
            // The sum runs in the order of training and is divided in two steps, because the
            // scores are compared for exact equality and another order could round differently.
            double total = 0.0;
            for (Example* e : trained[i])
                total += algorithm.searchOverRange(*candidate, *e);
            expected[&gestures[i]] =
                1.0 - total / static_cast<double>(trained[i].size()) / algorithm.getHalfDiagonal();
        }
        Gesture input("input");
        input.addExample(candidate);
        ListPtr list(algorithm.recognize(&input));
        ASSERT_EQ(list->getNumberOfScores(), 5);
        std::vector<double> best;
        for (const auto& entry : expected)
            best.push_back(entry.second);
        std::sort(best.rbegin(), best.rend());
        // The first check ties a score to its own gesture, the second to its rank. Together they
        // catch a right value given to the wrong gesture as well as a wrong cut to five.
        for (int k = 0; k < 5; ++k) {
            const Strova::Score s = list->get(k);
            EXPECT_EQ(s.getScore(), expected[s.getGesture()]) << "probe " << probe << " rank " << k;
            EXPECT_EQ(s.getScore(), best[static_cast<std::size_t>(k)])
                << "probe " << probe << " rank " << k;
        }
    }
}

TEST(OneDollarAlgorithm, AverageOfExamplesUnlessExamplesAreVariants)
{
    ExamplePool pool;
    OneDollarChain chain;
    const std::vector<SampleDrawing>& drawings = sampleDrawings();
    Example* perfect = chain.processed(pool, drawings[0].points);
    Example* poor = chain.processed(pool, drawings[drawings.size() - 1].points);
    Gesture mixed("mixed");
    // The poor example goes first, so that reporting simply the first example would fail below.
    mixed.addExample(poor);
    mixed.addExample(perfect);
    ExposedOneDollar algorithm;
    algorithm.train(&mixed);
    algorithm.prepareForRecognition();
    Example* candidate = chain.processed(pool, drawings[0].points);
    const double dPerfect = algorithm.searchOverRange(*candidate, *perfect);
    const double dPoor = algorithm.searchOverRange(*candidate, *poor);
    ASSERT_LT(dPerfect, dPoor);

    Gesture input("input");
    input.addExample(candidate);
    ListPtr averaged(algorithm.recognize(&input));
    // With distances of 0 and 35.36, say, the average of 17.68 gives a score of 0.9, while the
    // best example alone would give 1.
    EXPECT_EQ(averaged->getFirst().getScore(),
              1.0 - (dPoor + dPerfect) / 2.0 / algorithm.getHalfDiagonal());
    EXPECT_EQ(averaged->getFirst().getExample(), perfect);

    Strova::DirectionIndependencePreProcessor direction;
    Strova::PreProcessorChain variants;
    variants.add(&direction);
    // The chain is not run here, it only marks the examples as variants. Recognition looks at it
    // on each of these calls, so the rule changes without training again.
    mixed.setUsedPreProcessorChain(&variants);
    ListPtr best(algorithm.recognize(&input));
    EXPECT_EQ(best->getFirst().getScore(), 1.0 - dPerfect / algorithm.getHalfDiagonal());
}

TEST(OneDollarAlgorithm, ListHoldsBestFiveOfMatchingStrokeCount)
{
    ExamplePool pool;
    const Points shape = hook();
    // A sideways shift survives any turn about the centroid, so the distance grows with dx. The
    // shifts are 100 for g0 and 10 to 60 for g1 to g6, which leaves g1 to g5 in the list and drops
    // g6 and g0.
    auto shifted = [&shape](double dx) {
        Points p = shape;
        for (Strova::Point2D& q : p)
            q.X(q.X() + dx);
        return p;
    };
    std::vector<Gesture> gestures;
    for (int i = 0; i < 8; ++i)
        gestures.emplace_back("g" + std::to_string(i));
    Strova::OneDollarAlgorithm algorithm;
    for (int i = 0; i < 7; ++i) {
        // The later trained, the farther from the drawing; g0 is the farthest.
        gestures[static_cast<std::size_t>(i)].addExample(
            pool.make(shifted(i == 0 ? 100.0 : 10.0 * i)));
        algorithm.train(&gestures[static_cast<std::size_t>(i)]);
    }
    // The drawing itself, but in two strokes: never compared with one stroke.
    gestures[7].addExample(pool.makeStrokes({shape, points({{0, 0}})}));
    algorithm.train(&gestures[7]);
    // A gesture without examples may be trained, but it must not take a place in the list.
    Gesture empty("empty");
    algorithm.train(&empty);
    algorithm.prepareForRecognition();

    Gesture input("input");
    input.addExample(pool.make(shape));
    ListPtr list(algorithm.recognize(&input));
    ASSERT_EQ(list->getNumberOfScores(), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(list->get(k).getGesture(), &gestures[static_cast<std::size_t>(k + 1)]) << k;
}

TEST(OneDollarAlgorithm, InputsWithoutPointsAndFarDrawings)
{
    ExamplePool pool;
    Gesture trained("t");
    trained.addExample(pool.make(hook()));
    Strova::OneDollarAlgorithm algorithm;
    algorithm.train(&trained);

    Gesture noExamples("input");
    ListPtr none(algorithm.recognize(&noExamples));
    EXPECT_EQ(none->getNumberOfScores(), 0);
    Gesture noPoints("input");
    noPoints.addExample(pool.makeWithoutPoints());
    // The stroke count is set by hand to match a one-stroke gesture, so the empty list comes from
    // the missing points and not from the stroke filter.
    noPoints.setNumberOfStrokes(1);
    ListPtr empty(algorithm.recognize(&noPoints));
    EXPECT_EQ(empty->getNumberOfScores(), 0);

    Points far = hook();
    for (Strova::Point2D& p : far)
        p.X(p.X() + 1000.0);
    Gesture distant("input");
    distant.addExample(pool.make(far));
    ListPtr list(algorithm.recognize(&distant));
    ASSERT_EQ(list->getNumberOfScores(), 1);
    // Scores are not cut off at zero: a distance of about 1000 over 176.78 gives roughly -4.66.
    EXPECT_LT(list->getFirst().getScore(), 0.0);
}
