/*
 * Checks ToolKit's geometry, angle, feature, matrix inversion and score hint functions against
 * values worked out by hand. Most tests are tables of cases run through one loop, with exampleOf
 * and matrix turning literal lists into the library's types. The expected values also fix
 * conventions a caller might not guess, such as the sign of a turn, the uncounted last turn and
 * the results for degenerate drawings. A change to one of those conventions shows up here as a
 * failure.
 */
#include "TestSupport.h"

#include <Strova/DirectionIndependencePreProcessor.h>
#include <Strova/FilterPreProcessor.h>
#include <Strova/MultiToUnistrokePreProcessor.h>
#include <Strova/PreProcessorChain.h>
#include <Strova/ResamplePreProcessor.h>
#include <Strova/ToolKit.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace StrovaTest;
using Strova::Matrix2D;
using Strova::Point2D;
using Strova::ToolKit;

namespace {

const double pi = 2.0 * std::acos(0.0);

Example exampleOf(const Points& p)
{
    Example e;
    e.setPoints(new Example::PointList(p));
    return e;
}

// The first row sets the column count, so the other rows must be equally long.
Matrix2D<double> matrix(const std::vector<std::vector<double>>& rows)
{
    Matrix2D<double> m(static_cast<int>(rows.size()),
                       rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        m[static_cast<int>(r)] = rows[r];
    return m;
}

} // namespace

TEST(ToolKitGeometry, PathCentroidRotationBox)
{
    // The first leg is the hypotenuse of a 3-4-5 triangle and the second runs straight down by 4,
    // so the length is 5 + 4 = 9.
    EXPECT_DOUBLE_EQ(ToolKit::pathLength(exampleOf(points({{0, 0}, {3, 4}, {3, 0}}))), 9.0);
    EXPECT_EQ(ToolKit::pathLength(exampleOf(points({{7, 7}}))), 0.0);

    const Example square = exampleOf(points({{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    const Point2D c = ToolKit::centroid(square);
    EXPECT_DOUBLE_EQ(c.X(), 1.0);
    EXPECT_DOUBLE_EQ(c.Y(), 1.0);
    // Relative to the centroid (1, 1) the first corner is (-1, -1). A quarter turn maps (x, y) to
    // (-y, x), giving (1, -1), so the corner lands on (2, 0).
    const Points turned = ToolKit::rotateBy(square, pi / 2);
    EXPECT_NEAR(turned[0].X(), 2.0, 1e-12);
    EXPECT_NEAR(turned[0].Y(), 0.0, 1e-12);
    EXPECT_EQ(square.getPoints()->front().X(), 0.0) << "rotateBy must not change the example";

    // The corner combines the smallest x and the smallest y, here -5 and -7, which come from
    // different points.
    const Strova::Rectangle box = ToolKit::boundingBox(exampleOf(points({{-5, -3}, {-1, -7}})));
    EXPECT_EQ(box.getCorner().X(), -5.0);
    EXPECT_EQ(box.getCorner().Y(), -7.0);
    EXPECT_EQ(box.getWidth(), 4.0);
    EXPECT_EQ(box.getHeight(), 4.0);
}

TEST(ToolKitGeometry, Is1D)
{
    struct Case {
        const char* name;
        Points p;
        bool expected;
    };
    // The diagonal and the square both have a bounding box as wide as it is high, yet only the
    // diagonal counts as 1D, so the test cannot rest on the upright box alone. A single point is
    // not 1D.
    const std::vector<Case> cases = {
        {"horizontal line", points({{0, 0}, {5, 0}, {10, 0}}), true},
        {"diagonal line", points({{0, 0}, {5, 5}, {10, 10}}), true},
        {"square", points({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), false},
        {"single point", points({{3, 3}}), false},
        {"thin zigzag", points({{0, 0}, {10, 1}, {20, 0}, {30, 1}}), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolKit::is1D(exampleOf(c.p), 0.3), c.expected) << c.name;
}

TEST(ToolKitGeometry, MeanDistanceUsesTheCommonPoints)
{
    const Points a = points({{0, 0}, {1, 0}, {2, 0}});
    const Points b = points({{0, 1}, {1, 1}});
    // Only the first two pairs are compared, each 1 apart. The third point of the longer list adds
    // nothing, whichever argument it is in.
    EXPECT_DOUBLE_EQ(ToolKit::meanDistanceBetween(a, b), 1.0);
    EXPECT_DOUBLE_EQ(ToolKit::meanDistanceBetween(b, a), 1.0);
    // Two empty lists are 0 apart, but one empty list against a filled one is infinitely far, so
    // it cannot pass for a close match.
    EXPECT_EQ(ToolKit::meanDistanceBetween(Points(), Points()), 0.0);
    EXPECT_TRUE(std::isinf(ToolKit::meanDistanceBetween(Points(), a)));
}

TEST(ToolKitAngles, AngleBetween)
{
    struct Case {
        Points p;
        double expected;
    };
    // A turn from +x towards +y is negative and one towards -y is positive. Because the result
    // comes from atan of a quotient, it stays within -pi/2 to pi/2 and a full reversal looks like
    // no turn. When a step has zero length, the quotient would be 0 / 0 and the result is fixed at
    // 1.0.
    const std::vector<Case> cases = {
        {points({{0, 0}, {1, 0}, {1, 1}}), -pi / 2}, // zero denominator
        {points({{0, 0}, {1, 0}, {1, -1}}), pi / 2},
        {points({{0, 0}, {1, 0}, {2, 1}}), -pi / 4},
        {points({{0, 0}, {1, 0}, {2, 0}}), 0.0},
        {points({{0, 0}, {1, 0}, {0, 0}}), 0.0}, // reversal: atan, not atan2
        {points({{0, 0}, {1, 0}, {1, 0}}), 1.0}, // repeated point: 0 / 0
        {points({{0, 0}, {0, 0}, {0, 0}}), 1.0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Points& p = cases[i].p;
        EXPECT_DOUBLE_EQ(ToolKit::angleBetween(p[0], p[1], p[2]), cases[i].expected)
            << "case " << i;
    }
}

TEST(ToolKitAngles, TurningSumsSkipTheLastTurn)
{
    // The path turns by -pi/2 at p1 and again at p2, but p2 holds the last turn and is not
    // counted. That leaves a sum of -pi/2, an absolute sum of pi/2 and a squared sum of pi * pi /
    // 4.
    const Example fourPoints = exampleOf(points({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_DOUBLE_EQ(ToolKit::totalAngleTraversed(fourPoints), -pi / 2);
    EXPECT_DOUBLE_EQ(ToolKit::totalAbsAngleTraversed(fourPoints), pi / 2);
    EXPECT_DOUBLE_EQ(ToolKit::totalSquaredAngleTraversed(fourPoints), pi * pi / 4);
    // Turns at p1 and p2 only; the one at p3 is left out.
    const Example fivePoints = exampleOf(points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 5}}));
    EXPECT_DOUBLE_EQ(ToolKit::totalAngleTraversed(fivePoints), -pi);
    // Three points have a single turn, which is also the last, so nothing is left to sum. Shorter
    // and empty drawings must give 0 as well.
    for (const Points& few :
         {points({{0, 0}, {1, 0}, {1, 1}}), points({{0, 0}, {1, 0}}), points({{0, 0}}), Points()}) {
        EXPECT_EQ(ToolKit::totalAngleTraversed(exampleOf(few)), 0.0);
        EXPECT_EQ(ToolKit::totalSquaredAngleTraversed(exampleOf(few)), 0.0);
    }
}

TEST(ToolKitAngles, AngularDelta)
{
    struct Case {
        double a, b, expected;
    };
    // The result is the shorter way round the circle and has no sign. 3.0 and -3.0 differ by 6.0,
    // but going the other way takes only 2 * pi - 6.0, about 0.283. pi and -pi are the same
    // direction.
    const std::vector<Case> cases = {
        {3.0, -3.0, 2 * pi - 6.0}, {1.0, 2.5, 1.5},  {2.5, 1.0, 1.5}, {0.0, pi, pi},
        {-pi / 2, pi / 2, pi},     {0.1, -0.1, 0.2}, {pi, -pi, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ToolKit::getAngularDelta(c.a, c.b), c.expected, 1e-12) << c.a << " " << c.b;
}

// Each angle is the direction of the step from one point to the next, so four points give three
// angles. Unlike in angleBetween, a step towards +y is positive here, and a step towards -x gives
// pi instead of folding back to 0.
TEST(ToolKitAngles, StepDirections)
{
    std::vector<double> angles;
    ToolKit::calculateAngles(points({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), angles);
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_DOUBLE_EQ(angles[0], 0.0);
    EXPECT_DOUBLE_EQ(angles[1], pi / 2);
    EXPECT_DOUBLE_EQ(angles[2], pi);
}

TEST(ToolKitFeatures, DirectionFeaturesOfDegenerateDrawings)
{
    struct Case {
        const char* name;
        Points p;
        double initCos, initSin, endsCos, endsSin;
    };
    // The initial direction runs from the first point to the third: (3, 4) over its length 5 gives
    // 0.6 and 0.8, where the second point would have given 0 and 1. With two points the second is
    // used. Where the two points coincide, or there is only one, both cosine and sine are 0.
    const std::vector<Case> cases = {
        {"third point, not second", points({{0, 0}, {0, 9}, {3, 4}, {6, 8}}), 0.6, 0.8, 0.6, 0.8},
        {"first and third coincide", points({{0, 0}, {5, 5}, {0, 0}, {10, 0}}), 0.0, 0.0, 1.0, 0.0},
        {"closed drawing", points({{0, 0}, {5, 0}, {10, 0}, {0, 0}}), 1.0, 0.0, 0.0, 0.0},
        {"two points", points({{0, 0}, {0, 2}}), 0.0, 1.0, 0.0, 1.0},
        {"one point", points({{4, 4}}), 0.0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const Example e = exampleOf(c.p);
        const double d = ToolKit::endsDistance(e);
        EXPECT_DOUBLE_EQ(ToolKit::initAngleCosine(e), c.initCos) << c.name;
        EXPECT_DOUBLE_EQ(ToolKit::initAngleSine(e), c.initSin) << c.name;
        EXPECT_DOUBLE_EQ(ToolKit::endsAngleCosine(e, d), c.endsCos) << c.name;
        EXPECT_DOUBLE_EQ(ToolKit::endsAngleSine(e, d), c.endsSin) << c.name;
    }
}

TEST(ToolKitInverse, RegularMatricesInvert)
{
    const std::vector<std::vector<std::vector<double>>> cases = {
        {{4, 7}, {2, 6}},
        {{0, 1}, {1, 0}}, // first element 0
        {{0, 2, 1}, {1, 0, 3}, {2, 1, 0}}, // first element 0
        {{1, 2, 3}, {2, 4, 5}, {3, 5, 6}}, // zero pivot at the second step without exchanges
        {{1e-9, 1}, {1, 1}}, // tiny first pivot
    };
    // Multiplying the input by its inverse must give the identity matrix, so no inverse has to be
    // written out for the cases.
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Matrix2D<double> in = matrix(cases[c]);
        const int n = in.getRows();
        Matrix2D<double> out(n, n);
        ASSERT_TRUE(ToolKit::invertMatrix(in, out)) << "case " << c;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                double product = 0.0;
                for (int k = 0; k < n; ++k)
                    product +=
                        in[i][static_cast<std::size_t>(k)] * out[k][static_cast<std::size_t>(j)];
                EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 1e-9)
                    << "case " << c << " at " << i << "," << j;
            }
        }
    }
    // The determinant is 4 * 6 - 7 * 2 = 10, so the inverse is {6, -7, -2, 4} divided by 10. This
    // also fixes the layout of the output.
    const Matrix2D<double> in = matrix({{4, 7}, {2, 6}});
    Matrix2D<double> out(2, 2);
    ASSERT_TRUE(ToolKit::invertMatrix(in, out));
    EXPECT_NEAR(out[0][0], 0.6, 1e-12);
    EXPECT_NEAR(out[0][1], -0.7, 1e-12);
    EXPECT_NEAR(out[1][0], -0.2, 1e-12);
    EXPECT_NEAR(out[1][1], 0.4, 1e-12);
}

TEST(ToolKitInverse, FailuresAreReportedAndLeaveTheOutputAlone)
{
    struct Case {
        const char* name;
        Matrix2D<double> in;
        Matrix2D<double> out;
        std::string message;
    };
    std::vector<Case> cases;
    cases.push_back({"singular", matrix({{1, 2}, {2, 4}}), Matrix2D<double>(2, 2),
                     "divide by zero in row division"});
    cases.push_back({"zero", matrix({{0, 0}, {0, 0}}), Matrix2D<double>(2, 2),
                     "divide by zero in row division"});
    cases.push_back({"rank one 3x3", matrix({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}),
                     Matrix2D<double>(3, 3), "divide by zero in row division"});
    cases.push_back({"not square", matrix({{1, 2, 3}, {4, 5, 6}}), Matrix2D<double>(2, 2),
                     "not a square matrix for inverse"});
    // The output is checked in both dimensions: 1x1 is short of rows and columns, while 2x1 has
    // enough rows and lacks only a column.
    cases.push_back({"output too small", matrix({{4, 7}, {2, 6}}), Matrix2D<double>(1, 1),
                     "out-of-bound index"});
    cases.push_back({"output too narrow", matrix({{4, 7}, {2, 6}}), Matrix2D<double>(2, 1),
                     "out-of-bound index"});
    for (Case& c : cases) {
        // Fills the output with a marker value, so that a failed inversion that wrote even one
        // element is caught below.
        c.out.init(-3.0);
        testing::internal::CaptureStdout();
        const bool inverted = ToolKit::invertMatrix(c.in, c.out);
        // The capture has to end before the first expectation, because googletest reports failures
        // on stdout too and they would be swallowed.
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(inverted) << c.name;
        EXPECT_EQ(printed, c.message + "\n") << c.name;
        for (int r = 0; r < c.out.getRows(); ++r)
            for (double v : c.out[r])
                EXPECT_EQ(v, -3.0) << c.name;
    }
}

TEST(ToolKit, ScoreHintFollowsTheUsedChain)
{
    Strova::FilterPreProcessor filter;
    Strova::ResamplePreProcessor resample;
    Strova::DirectionIndependencePreProcessor direction;
    Strova::MultiToUnistrokePreProcessor unistroke;
    Strova::PreProcessorChain plain;
    plain.add(&filter);
    plain.add(&resample);
    // Copied before the direction step is added, so plain goes on without it and the two chains
    // differ in that step alone.
    Strova::PreProcessorChain withDirection = plain;
    withDirection.add(&direction);
    Strova::PreProcessorChain withUnistroke;
    withUnistroke.add(&unistroke);

    // Starts with no chain set, which must give the same hint as a chain that only filters and
    // resamples.
    Strova::Gesture gesture("g");
    EXPECT_EQ(ToolKit::getScoreHint(gesture), ToolKit::AVERAGE_OF_EXAMPLES);
    gesture.setUsedPreProcessorChain(&plain);
    EXPECT_EQ(ToolKit::getScoreHint(gesture), ToolKit::AVERAGE_OF_EXAMPLES);
    gesture.setUsedPreProcessorChain(&withDirection);
    EXPECT_EQ(ToolKit::getScoreHint(gesture), ToolKit::BEST_EXAMPLE);
    gesture.setUsedPreProcessorChain(&withUnistroke);
    EXPECT_EQ(ToolKit::getScoreHint(gesture), ToolKit::BEST_EXAMPLE);
}
