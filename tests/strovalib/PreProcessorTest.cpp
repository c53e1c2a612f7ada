/*
 * Runs the preprocessing steps on small drawings whose results can be worked out by hand, alone
 * and in a chain. Some steps change the points of one example in place, while others work on a
 * whole gesture and add or replace its examples. Those new examples belong to the test, which
 * deletes them, and examples that a step destroys have to be released from the pool first, or they
 * would be freed twice. Most results go through one shared point-by-point comparison, where a
 * tolerance of zero asks for exact equality.
 */
#include "TestSupport.h"

#include <Strova/DetectMultistrokePreProcessor.h>
#include <Strova/DirectionIndependencePreProcessor.h>
#include <Strova/FilterPreProcessor.h>
#include <Strova/MultiToUnistrokePreProcessor.h>
#include <Strova/PreProcessorChain.h>
#include <Strova/ResamplePreProcessor.h>
#include <Strova/RotateToZeroPreProcessor.h>
#include <Strova/ScalePreProcessor.h>
#include <Strova/ToolKit.h>
#include <Strova/TranslateToOriginPreProcessor.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace StrovaTest;
using Strova::Gesture;
using Strova::Point2D;
using Strova::ToolKit;

namespace {

// The two assertions guard the loop against a null list and an index past the end. In a helper
// they leave only the helper, so the calling test goes on after a failure; the context text tells
// which case it was.
void expectPoints(const Example& e, const Points& expected, double tolerance,
                  const std::string& context)
{
    ASSERT_NE(e.getPoints(), nullptr) << context;
    ASSERT_EQ(e.getPoints()->size(), expected.size()) << context;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR((*e.getPoints())[i].X(), expected[i].X(), tolerance)
            << context << " point " << i;
        EXPECT_NEAR((*e.getPoints())[i].Y(), expected[i].Y(), tolerance)
            << context << " point " << i;
    }
}

} // namespace

// Later tests build on these defaults, such as the filter offset of 3, the 64 points and the
// square of 250. The type strings are what a chain is asked for by name.
TEST(PreProcessor, TypeStringsAndDefaults)
{
    Strova::FilterPreProcessor filter;
    Strova::ResamplePreProcessor resample;
    Strova::RotateToZeroPreProcessor rotate;
    Strova::ScalePreProcessor scale;
    Strova::TranslateToOriginPreProcessor translate;
    Strova::DirectionIndependencePreProcessor direction;
    Strova::MultiToUnistrokePreProcessor unistroke;
    Strova::DetectMultistrokePreProcessor detect;
    EXPECT_EQ(filter.getType(), "FilterPreProcessor");
    EXPECT_EQ(resample.getType(), "ResamplePreProcessor");
    EXPECT_EQ(rotate.getType(), "RotateToZeroPreProcessor");
    EXPECT_EQ(scale.getType(), "ScalePreProcessor");
    EXPECT_EQ(translate.getType(), "TranslateToOriginPreProcessor");
    EXPECT_EQ(direction.getType(), "DirectionIndependencePreProcessor");
    EXPECT_EQ(unistroke.getType(), "MultiToUnistrokePreProcessor");
    EXPECT_EQ(detect.getType(), "DetectMultistrokePreProcessor");
    EXPECT_EQ(filter.getXOffset(), 3.0);
    EXPECT_EQ(filter.getYOffset(), 3.0);
    EXPECT_EQ(resample.getNumberOfPoints(), 64);
    EXPECT_EQ(scale.getSquareSize(), 250.0);
    EXPECT_EQ(scale.get1DTreshold(), 0.3);
    EXPECT_EQ(detect.getXOffset(), 30.0);
    EXPECT_EQ(detect.getYOffset(), 30.0);
}

TEST(FilterPreProcessor, ComparesWithThePreviousInputPoint)
{
    struct Case {
        const char* name;
        Points in;
        Points out;
    };
    // A point stays when it is more than 3 away on either axis from the input point just before
    // it, even if that one was dropped. In the slow line, (4, 0) is 4 from the kept start but only
    // 2 from (2, 0), so it goes. In the strict case, steps of exactly 3 go and the last step of
    // 3.5 in y stays. The first point has no predecessor and is kept.
    const std::vector<Case> cases = {
        {"small diagonal steps", points({{0, 0}, {2, 2}, {4, 4}, {10, 0}}),
         points({{0, 0}, {10, 0}})},
        {"slow long line", points({{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}}), points({{0, 0}})},
        {"not the last kept point", points({{0, 0}, {4, 0}, {5, 0}, {9, 0}}),
         points({{0, 0}, {4, 0}, {9, 0}})},
        {"strictly greater", points({{0, 0}, {3, 0}, {3, 3}, {3, -0.5}}),
         points({{0, 0}, {3, -0.5}})},
        {"either axis", points({{0, 0}, {0, 4}, {-4, 4}}), points({{0, 0}, {0, 4}, {-4, 4}})},
        {"single point", points({{1, 1}}), points({{1, 1}})},
    };
    Strova::FilterPreProcessor filter;
    for (const Case& c : cases) {
        Example e;
        e.setPoints(new Example::PointList(c.in));
        filter.process(&e);
        expectPoints(e, c.out, 0.0, c.name);
    }
}

TEST(ResamplePreProcessor, StraightLineGivesEvenSteps)
{
    Example e;
    // 64 points make 63 steps, so a length of 63 gives steps of exactly 1.
    e.setPoints(new Example::PointList(points({{0, 0}, {63, 0}})));
    Strova::ResamplePreProcessor().process(&e);
    Points expected;
    for (int i = 0; i < 64; ++i)
        expected.emplace_back(i, 0);
    expectPoints(e, expected, 1e-9, "line");
}

TEST(ResamplePreProcessor, AlwaysExactlyNPoints)
{
    struct Case {
        const char* name;
        Points in;
        int n;
    };
    // The repeated points form segments of zero length, which the walk has to pass without
    // dividing by their length.
    const Points zigzag = points({{0, 0}, {10, 0}, {10, 0}, {10, 7}, {3, 7}, {3, 7}, {25, 1}});
    // A short segment far from the origin: rounding of the interpolation makes
    // the plain walk end two points short (383) or one point long (332).
    const Points far = points({{100000000, -100000000}, {99999999.999744654, -99999999.999893844}});
    const Points farToo =
        points({{100000000, -100000000}, {100000000.00004452, -99999999.999657676}});
    std::vector<Case> cases = {
        {"far segment short", far, 383},
        {"far segment long", farToo, 332},
        {"two points", points({{0, 0}, {1, 1}}), 2},
        {"one wanted", zigzag, 1},
    };
    // These counts cover far fewer points than the default, its direct neighbours, and far more
    // points than the drawing has.
    for (int n : {3, 16, 63, 64, 65, 257, 1000})
        cases.push_back({"zigzag", zigzag, n});
    for (const SampleDrawing& d : sampleDrawings())
        if (d.repetition == 1)
            cases.push_back({"sample drawing", d.points, 64});

    for (const Case& c : cases) {
        Example e;
        e.setPoints(new Example::PointList(c.in));
        Strova::ResamplePreProcessor resample;
        resample.setNumberOfPoints(c.n);
        resample.process(&e);
        ASSERT_EQ(e.getNumberOfPoints(), c.n) << c.name << " n=" << c.n;
        // The first point is taken over unchanged, so it is compared exactly. The last one may
        // come from interpolation and gets a tolerance.
        EXPECT_EQ(e.getPoints()->front().X(), c.in.front().X()) << c.name;
        EXPECT_EQ(e.getPoints()->front().Y(), c.in.front().Y()) << c.name;
        // With one point wanted only the start remains, so there is no end to compare.
        if (c.n > 1) {
            // Rounding errors grow with the size of the coordinates as well as with the path, so
            // both enter the tolerance. The zigzag has a path of about 46.8 and ends at (25, 1),
            // which gives 72.8 and a tolerance of about 7.3e-8.
            const double scale =
                ToolKit::pathLength(c.in) + std::fabs(c.in.back().X()) + std::fabs(c.in.back().Y());
            EXPECT_NEAR(e.getPoints()->back().X(), c.in.back().X(), 1e-9 * scale)
                << c.name << " n=" << c.n;
            EXPECT_NEAR(e.getPoints()->back().Y(), c.in.back().Y(), 1e-9 * scale)
                << c.name << " n=" << c.n;
        }
    }
}

TEST(ResamplePreProcessor, DrawingWithoutLengthBecomesCopiesOfItsPoint)
{
    // A path of length zero gives a step of zero, so walking along it cannot produce points. The
    // result is filled with copies instead, whether the input has one point or several equal ones.
    for (const Points& in : {points({{5, 6}}), points({{5, 6}, {5, 6}, {5, 6}})}) {
        Example e;
        e.setPoints(new Example::PointList(in));
        Strova::ResamplePreProcessor().process(&e);
        expectPoints(e, Points(64, Point2D(5, 6)), 0.0, "no length");
    }
    Example e;
    e.setPoints(new Example::PointList(points({{0, 0}, {4, 0}})));
    Strova::ResamplePreProcessor none;
    // Asking for zero points leaves the drawing as it is and does not empty it.
    none.setNumberOfPoints(0);
    none.process(&e);
    expectPoints(e, points({{0, 0}, {4, 0}}), 0.0, "zero wanted");
}

TEST(RotateToZeroPreProcessor, CentroidEndsUpOnThePositiveXAxisOfTheFirstPoint)
{
    Example e;
    // The centroid is (0.5, 5.25), about 3.36 from the first point. The turn is made around the
    // centroid, so the first point should end near (-2.86, 5.25).
    e.setPoints(new Example::PointList(points({{3, 3}, {1, 5}, {-2, 4}, {0, 9}})));
    const Point2D before = ToolKit::centroid(e);
    Strova::RotateToZeroPreProcessor().process(&e);
    const Point2D after = ToolKit::centroid(e);
    const Point2D& first = e.getPoints()->front();
    EXPECT_NEAR(after.X(), before.X(), 1e-12);
    EXPECT_NEAR(after.Y(), before.Y(), 1e-12);
    EXPECT_NEAR(after.Y() - first.Y(), 0.0, 1e-12);
    // Equal heights alone would also accept a drawing turned the wrong way round, with the
    // centroid to the left of its first point.
    EXPECT_GT(after.X() - first.X(), 0.0);
}

TEST(ScalePreProcessor, UniformForLinesPerAxisOtherwiseNeverNaN)
{
    struct Case {
        const char* name;
        Points in;
        Points out;
    };
    // The line is 100 wide and 0 high, a ratio below 0.3, so both axes use 250 / 100 = 2.5 and its
    // height of zero is not divided by. The box is 2 by 4, a ratio of 0.5, so x is multiplied by
    // 125 and y by 62.5. Coordinates are multiplied as they stand, which is why the corner (1, 1)
    // moves to (125, 62.5).
    const std::vector<Case> cases = {
        {"line: uniform", points({{10, 4}, {50, 4}, {110, 4}}),
         points({{25, 10}, {125, 10}, {275, 10}})},
        {"box: per axis", points({{1, 1}, {3, 1}, {3, 5}, {1, 5}}),
         points({{125, 62.5}, {375, 62.5}, {375, 312.5}, {125, 312.5}})},
        {"point-like: unchanged", points({{7, 8}, {7, 8}}), points({{7, 8}, {7, 8}})},
    };
    Strova::ScalePreProcessor scale;
    for (const Case& c : cases) {
        Example e;
        e.setPoints(new Example::PointList(c.in));
        scale.process(&e);
        expectPoints(e, c.out, 1e-9, c.name);
    }
}

TEST(TranslateToOriginPreProcessor, MovesTheCentroidToTheOrigin)
{
    Example e;
    e.setPoints(new Example::PointList(points({{3, 3}, {5, 3}, {4, 9}})));
    Strova::TranslateToOriginPreProcessor().process(&e);
    // The centroid is the plain mean of the points, here (4, 5), and it is subtracted from each of
    // them.
    expectPoints(e, points({{-1, -2}, {1, -2}, {0, 4}}), 1e-12, "translated");
}

TEST(DirectionIndependencePreProcessor, AppendsReversedCopiesOfSingleStrokeGestures)
{
    ExamplePool pool;
    Gesture single("single");
    const std::vector<Points> drawn = {points({{0, 0}, {1, 0}}), points({{0, 0}, {0, 1}, {0, 2}}),
                                       points({{5, 5}, {6, 6}})};
    for (const Points& p : drawn)
        single.addExample(pool.make(p));
    Strova::DirectionIndependencePreProcessor direction;
    direction.process(&single);
    ASSERT_EQ(single.getExampleCount(), 6);
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        // The copies follow the three originals in the same order, at positions 3 to 5. The step
        // created them outside the pool, so they are deleted here.
        Example* copy = *(single.begin() + static_cast<std::ptrdiff_t>(3 + k));
        EXPECT_EQ(copy->getStrokes(), nullptr);
        expectPoints(*copy, ToolKit::reverse(drawn[k]), 0.0, "reversed copy");
        delete copy;
    }

    // With two strokes the gesture is left alone, so no copy appears and nothing needs deleting.
    Gesture twoStrokes("two");
    twoStrokes.addExample(pool.makeStrokes({points({{0, 0}}), points({{1, 1}})}));
    direction.process(&twoStrokes);
    EXPECT_EQ(twoStrokes.getExampleCount(), 1);
}

TEST(MultiToUnistrokePreProcessor, HeapPermutationOrder)
{
    struct Exposed : Strova::MultiToUnistrokePreProcessor {
        using MultiToUnistrokePreProcessor::heapPermute;
    };
    // The exact order matters, not just the set, because it fixes the order of the variants.
    // Neighbouring orders differ by one swap: {1, 0, 2} becomes {2, 0, 1} by exchanging its first
    // and last entries. A count of m gives m! orders, so 1, 2 and 6.
    const std::vector<std::vector<std::vector<int>>> expected = {
        {{0}},
        {{0, 1}, {1, 0}},
        {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {0, 2, 1}, {1, 2, 0}, {2, 1, 0}},
    };
    for (std::size_t m = 1; m <= expected.size(); ++m) {
        std::vector<int> order;
        for (int i = 0; i < static_cast<int>(m); ++i)
            order.push_back(i);
        Strova::MultiToUnistrokePreProcessor::OrderList orders;
        Exposed().heapPermute(static_cast<int>(m), order, orders);
        EXPECT_EQ(orders, expected[m - 1]) << "m=" << m;
    }
    // Five entries are asked of an order that has two. The result has to be empty, as walking on
    // would read past the end.
    std::vector<int> order = {0, 1};
    Strova::MultiToUnistrokePreProcessor::OrderList orders;
    Exposed().heapPermute(5, order, orders);
    EXPECT_TRUE(orders.empty()) << "a count beyond the order must not be walked";
}

TEST(MultiToUnistrokePreProcessor, VariantCountsAndOrder)
{
    struct Case {
        int strokes;
        int examples;
        int expected;
    };
    // An example of m strokes yields m! orders times 2 to the power m directions: 2 * 4 = 8 for
    // two strokes and 6 * 8 = 48 for three. Two examples of two strokes give 2 * 8 = 16.
    for (const Case& c : {Case{2, 1, 8}, Case{3, 1, 48}, Case{2, 2, 16}}) {
        ExamplePool pool;
        Gesture gesture("g");
        for (int e = 0; e < c.examples; ++e) {
            std::vector<Points> strokes;
            for (int s = 0; s < c.strokes; ++s)
                strokes.push_back(points({{10.0 * s, e}, {10.0 * s + 1, e}}));
            Example* example = pool.makeStrokes(strokes);
            gesture.addExample(example);
            pool.release(example); // the preprocessor destroys it
        }
        Strova::MultiToUnistrokePreProcessor().process(&gesture);
        EXPECT_EQ(gesture.getExampleCount(), c.expected) << c.strokes << " strokes";
        // The variants are flat point lists, but the gesture keeps the stroke count it was drawn
        // with.
        EXPECT_EQ(gesture.getNumberOfStrokes(), c.strokes);
        // Within one order the directions count up in binary, with the first stroke as the lowest
        // bit, so variant 1 reverses only that stroke. Two strokes have four direction patterns,
        // so the second order starts at variant 4.
        if (c.strokes == 2 && c.examples == 1) {
            expectPoints(**gesture.begin(), points({{0, 0}, {1, 0}, {10, 0}, {11, 0}}), 0.0,
                         "first variant");
            expectPoints(**(gesture.begin() + 1), points({{1, 0}, {0, 0}, {10, 0}, {11, 0}}), 0.0,
                         "second variant");
            expectPoints(**(gesture.begin() + 4), points({{10, 0}, {11, 0}, {0, 0}, {1, 0}}), 0.0,
                         "second order");
        }
        for (Example* variant : gesture) {
            EXPECT_EQ(variant->getStrokes(), nullptr);
            delete variant;
        }
    }
}

TEST(MultiToUnistrokePreProcessor, LeavesSingleStrokesAloneAndSurvivesMissingStrokes)
{
    ExamplePool pool;
    Gesture single("single");
    Example* only = pool.make({{0, 0}, {1, 1}});
    single.addExample(only);
    Strova::MultiToUnistrokePreProcessor unistroke;
    unistroke.process(&single);
    ASSERT_EQ(single.getExampleCount(), 1);
    // The pointer itself is compared: a single-stroke example is kept, not replaced by an equal
    // copy.
    EXPECT_EQ(*single.begin(), only);

    // The second example lacks the strokes the gesture's count names.
    Gesture mixed("mixed");
    Example* full = pool.makeStrokes({points({{0, 0}}), points({{1, 1}})});
    Example* flat = pool.make({{4, 4}, {5, 5}});
    mixed.addExample(full);
    mixed.addExample(flat);
    // Both originals are given up, since the step replaces the flat example by a copy too.
    pool.release(full);
    pool.release(flat);
    unistroke.process(&mixed);
    // The full example gives 8 variants and the flat one a single copy, which therefore sits at
    // position 8.
    ASSERT_EQ(mixed.getExampleCount(), 9);
    expectPoints(**(mixed.begin() + 8), points({{4, 4}, {5, 5}}), 0.0, "copy of the flat example");
    for (Example* e : mixed)
        delete e;
}

TEST(PreProcessorChain, GestureStepsFirstThenEveryExample)
{
    ExamplePool pool;
    Strova::DirectionIndependencePreProcessor direction;
    Strova::ResamplePreProcessor resample;
    resample.setNumberOfPoints(4);
    Strova::PreProcessorChain chain;
    chain.add(&resample);
    chain.add(&direction);
    EXPECT_TRUE(chain.contains("ResamplePreProcessor"));
    // The lookup by type respects upper and lower case.
    EXPECT_FALSE(chain.contains("resamplepreprocessor"));
    EXPECT_FALSE(chain.contains("FilterPreProcessor"));

    Gesture gesture("g");
    gesture.addExample(pool.make({{0, 0}, {9, 0}}));
    chain.process(&gesture);
    // Processing a gesture also records the chain on it, so that later code can tell which steps
    // its examples went through.
    EXPECT_EQ(gesture.getUsedPreProcessorChain(), &chain);
    ASSERT_EQ(gesture.getExampleCount(), 2);
    // Four points over a length of 9 lie 3 apart. The reversed copy has four points as well,
    // although the step that creates it was added after the resampling.
    expectPoints(**gesture.begin(), points({{0, 0}, {3, 0}, {6, 0}, {9, 0}}), 1e-12, "original");
    Example* reversed = *(gesture.begin() + 1);
    expectPoints(*reversed, points({{9, 0}, {6, 0}, {3, 0}, {0, 0}}), 1e-12,
                 "created by the gesture step");
    // The pool never knew this copy, while the original still belongs to it.
    delete reversed;
}

TEST(DetectMultistrokePreProcessor, ChangesNothing)
{
    ExamplePool pool;
    Gesture gesture("g");
    gesture.addExample(pool.make({{0, 0}, {1, 2}}));
    Strova::DetectMultistrokePreProcessor detect;
    Strova::PreProcessorChain chain;
    chain.add(&detect);
    chain.process(&gesture);
    ASSERT_EQ(gesture.getExampleCount(), 1);
    expectPoints(**gesture.begin(), points({{0, 0}, {1, 2}}), 0.0, "unchanged");
}
