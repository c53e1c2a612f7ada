#ifndef STROVA_TOOLKIT_H
#define STROVA_TOOLKIT_H

#include <Strova/Export.h>
#include <Strova/GestureExample.h>
#include <Strova/Matrix2D.h>
#include <Strova/Point2D.h>
#include <Strova/Rectangle.h>
#include <Strova/Stroke.h>

#include <vector>

namespace Strova {

class Gesture;
class TavelGestureExample2D;

// Geometry and numerics shared by the preprocessors and the recognizers.
// Angles are in radians. An example without a point list counts as having no
// points; every operation returns a defined value for it.
class STROVA_API ToolKit {
public:
    enum RecognizerScoreHint { AVERAGE_OF_EXAMPLES = 1, BEST_EXAMPLE = 2 };

    typedef GestureExample<Point2D> Example;
    typedef std::vector<Point2D> PointList;

    ToolKit();
    virtual ~ToolKit();

    static double distance(const Point2D& a, const Point2D& b);
    // 0 for fewer than two points.
    static double pathLength(const Example& example);
    static double pathLength(const PointList& points);
    // (0, 0) for no points.
    static Point2D centroid(const Example& example);
    static Point2D centroid(const PointList& points);
    // The points turned by theta about the centroid; the example is unchanged.
    static PointList rotateBy(const Example& example, double theta);
    // All zero for no points.
    static Rectangle boundingBox(const Example& example);
    static Rectangle boundingBox(const PointList& points);
    // Mean point-to-point distance over the points both lists have; 0 when both
    // are empty, infinity when only one is.
    static double meanDistanceBetween(const PointList& a, const PointList& b);
    static PointList reverse(const PointList& points);
    static Stroke<Point2D> reverse(const Stroke<Point2D>& stroke);
    // True when the box of the example, turned so that its first point looks
    // at the centroid along +x, has a side ratio of at most threshold.
    static bool is1D(const Example& example, double threshold);

    // Direction from the first to the third point (to the last point when there
    // are fewer than three); 0 when they coincide.
    static double initAngleCosine(const Example& example);
    static double initAngleSine(const Example& example);
    static double boundingBoxDiagonalLength(const Example& example, const Rectangle& box);
    static double boundingBoxDiagonalAngle(const Example& example, const Rectangle& box);
    static double endsDistance(const Example& example);
    // 0 when d is 0 (a closed drawing has no end direction).
    static double endsAngleCosine(const Example& example, double d);
    static double endsAngleSine(const Example& example, double d);
    // Turning angle at b in [-pi/2, pi/2]; 1.0 when undefined (a zero step).
    static double angleBetween(const Point2D& a, const Point2D& b, const Point2D& c);
    // Sums over the turns at p(1) .. p(n-3); 0 for fewer than four points.
    static double totalAngleTraversed(const Example& example);
    static double totalAbsAngleTraversed(const Example& example);
    static double totalSquaredAngleTraversed(const Example& example);

    static double getAngularGradient(const Point2D& a, const Point2D& b);
    // Smallest difference of two directions, in [0, pi].
    static double getAngularDelta(double a, double b);
    // Appends the n - 1 step directions of the example's points.
    static void calculateAngles(TavelGestureExample2D& example);
    static void calculateAngles(const PointList& points, std::vector<double>& angles);

    static RecognizerScoreHint getScoreHint(const Gesture& gesture);

    // Gauss-Jordan with partial pivoting. Returns false, prints the reason and
    // leaves out untouched for a non-square or singular input, or an output of
    // the wrong size.
    static bool invertMatrix(const Matrix2D<double>& in, Matrix2D<double>& out);
};

} // namespace Strova

#endif
