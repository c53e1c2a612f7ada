/*
 * The recognizer library's data classes are checked without running a recognizer: the score list,
 * gestures, the matrix and examples. The first two use tables of cases, where a case lists the
 * inputs in order together with the results expected from them. Examples come from an ExamplePool
 * that owns them, so the gestures here just refer to them.
 */
#include "TestSupport.h"

#include <Strova/Gesture.h>
#include <Strova/Matrix2D.h>
#include <Strova/NBestList.h>
#include <Strova/Score.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace StrovaTest;
using Strova::Gesture;
using Strova::NBestList;

namespace {

const double notANumber = std::numeric_limits<double>::quiet_NaN();

// The order is a plain int so that a case can also pass a value that names no sort order. An entry
// in returned is the position the score was inserted at, or -1 if it was rejected.
struct InsertionCase {
    std::string name;
    int order;
    int capacity;
    std::vector<double> values;
    std::vector<int> returned;
    // Arrival indices of the scores held at the end, front to back.
    std::vector<int> held;
};

void PrintTo(const InsertionCase& c, std::ostream* out)
{
    *out << c.name;
}

class NBestListInsertion : public testing::TestWithParam<InsertionCase> {};

} // namespace

TEST_P(NBestListInsertion, KeepsOrderTiesAndCapacity)
{
    const InsertionCase& c = GetParam();
    // One gesture per arrival, so that equal values stay distinguishable.
    std::vector<Gesture> arrivals;
    // The gestures are complete before the list receives pointers to them, because a growing
    // vector may move its elements.
    for (std::size_t i = 0; i < c.values.size(); ++i)
        arrivals.emplace_back("g" + std::to_string(i));
    NBestList list(c.capacity, static_cast<NBestList::SortOrder>(c.order));
    for (std::size_t i = 0; i < c.values.size(); ++i)
        EXPECT_EQ(list.add(&arrivals[i], c.values[i], nullptr), c.returned[i]) << "insertion " << i;
    ASSERT_EQ(list.getNumberOfScores(), static_cast<int>(c.held.size()));
    for (std::size_t k = 0; k < c.held.size(); ++k)
        EXPECT_EQ(list.get(static_cast<int>(k)).getGesture(),
                  &arrivals[static_cast<std::size_t>(c.held[k])])
            << "position " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NBestListInsertion,
    testing::Values(
        InsertionCase{"DescendingTiesGoAfterEqual",
                      NBestList::DESCENDING,
                      5,
                      {0.2, 0.9, 0.5, 0.9},
                      {0, 0, 1, 1},
                      {1, 3, 2, 0}},
        InsertionCase{"AscendingTiesGoAfterEqual",
                      NBestList::ASCENDING,
                      5,
                      {0.5, 0.2, 0.2, 0.9},
                      {0, 0, 1, 3},
                      {1, 2, 0, 3}},
        InsertionCase{"FullListRejectsWorse",
                      NBestList::DESCENDING,
                      5,
                      {5, 4, 3, 2, 1, 0.5},
                      {0, 1, 2, 3, 4, -1},
                      {0, 1, 2, 3, 4}},
        InsertionCase{"FullListDropsLastForBetter",
                      NBestList::DESCENDING,
                      5,
                      {5, 4, 3, 2, 1, 3.5},
                      {0, 1, 2, 3, 4, 2},
                      {0, 1, 5, 2, 3}},
        InsertionCase{"FullListRejectsEqualToLast",
                      NBestList::DESCENDING,
                      2,
                      {2, 1, 1},
                      {0, 1, -1},
                      {0, 1}},
        InsertionCase{"OtherOrderKeepsArrival",
                      0,
                      3,
                      {0.5, 0.9, 0.1, 0.7},
                      {0, 1, 2, -1},
                      {0, 1, 2}},
        InsertionCase{"NaNOnlyAppended",
                      NBestList::DESCENDING,
                      3,
                      {0.5, notANumber, 0.7, notANumber},
                      {0, 1, 0, -1},
                      {2, 0, 1}},
        InsertionCase{"NoCapacityKeepsNothing", NBestList::DESCENDING, 0, {1.0}, {-1}, {}}),
    [](const testing::TestParamInfo<InsertionCase>& info) { return info.param.name; });

TEST(NBestList, OutOfRangeReadsGiveEmptyScores)
{
    Gesture g("g");
    NBestList list(5, NBestList::DESCENDING);
    EXPECT_EQ(list.getFirst().getGesture(), nullptr);
    list.add(&g, 0.5, nullptr);
    list.add(&g, 0.4, nullptr);
    // With two scores held, 2 is the first index past the end, and -1 and 7 lie further out on
    // either side.
    for (int index : {-1, 2, 7}) {
        const Strova::Score s = list.get(index);
        EXPECT_EQ(s.getGesture(), nullptr) << index;
        EXPECT_EQ(s.getExample(), nullptr) << index;
        EXPECT_EQ(s.getScore(), 0.0) << index;
    }
    EXPECT_EQ(list.getFirst().getScore(), 0.5);
}

namespace {

// NO_POINT_LIST means that no list was set at all, which counts as zero strokes; points without
// strokes count as one.
enum Kind { NO_POINT_LIST, POINTS_ONLY, ONE_STROKE, THREE_STROKES };

struct StrokeCountCase {
    std::string name;
    std::vector<Kind> added;
    int expected;
};

void PrintTo(const StrokeCountCase& c, std::ostream* out)
{
    *out << c.name;
}

class GestureStrokeCount : public testing::TestWithParam<StrokeCountCase> {};

} // namespace

TEST_P(GestureStrokeCount, FirstExampleDecides)
{
    ExamplePool pool;
    Gesture gesture("g");
    // Before an example arrives the count is the undefined marker, which the Empty case expects to
    // be -1.
    EXPECT_EQ(gesture.getNumberOfStrokes(), Gesture::undefinedNumberOfStrokes);
    for (Kind kind : GetParam().added) {
        switch (kind) {
        case NO_POINT_LIST:
            gesture.addExample(pool.makeWithoutPoints());
            break;
        case POINTS_ONLY:
            gesture.addExample(pool.make({{0, 0}, {1, 1}}));
            break;
        case ONE_STROKE:
            gesture.addExample(pool.makeStrokes({points({{0, 0}, {1, 1}})}));
            break;
        case THREE_STROKES:
            gesture.addExample(
                pool.makeStrokes({points({{0, 0}}), points({{1, 1}}), points({{2, 2}})}));
            break;
        }
    }
    EXPECT_EQ(gesture.getNumberOfStrokes(), GetParam().expected);
    // Removing the examples does not reopen the decision; the count stays as the first one set it.
    gesture.removeAllExamples();
    EXPECT_EQ(gesture.getNumberOfStrokes(), GetParam().expected);
}

// ThreeStrokesKept adds examples of 3, 1 and 1 strokes and stays at 3. ZeroKept shows that a count
// of 0 is a decision too, so the three strokes added next do not change it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GestureStrokeCount,
    testing::Values(
        StrokeCountCase{"Empty", {}, -1}, StrokeCountCase{"PointListOnly", {POINTS_ONLY}, 1},
        StrokeCountCase{"NoPointList", {NO_POINT_LIST}, 0},
        StrokeCountCase{"StrokeListWins", {ONE_STROKE}, 1},
        StrokeCountCase{"ThreeStrokesKept", {THREE_STROKES, POINTS_ONLY, ONE_STROKE}, 3},
        StrokeCountCase{"ZeroKept", {NO_POINT_LIST, THREE_STROKES}, 0}),
    [](const testing::TestParamInfo<StrokeCountCase>& info) { return info.param.name; });

TEST(Gesture, RemoveExampleDropsFirstEqualEntryOnly)
{
    ExamplePool pool;
    Example* a = pool.make({{0, 0}});
    Example* b = pool.make({{1, 1}});
    Gesture gesture("g");
    gesture.addExample(a);
    gesture.addExample(b);
    gesture.addExample(a);
    // From a, b, a the front entry goes, which leaves b, a.
    gesture.removeExample(a);
    ASSERT_EQ(gesture.getExampleCount(), 2);
    EXPECT_EQ(*gesture.begin(), b);
    EXPECT_EQ(*(gesture.begin() + 1), a);
    // An example the gesture does not hold is ignored.
    gesture.removeExample(pool.make({{2, 2}}));
    EXPECT_EQ(gesture.getExampleCount(), 2);
}

TEST(Matrix2D, DimensionsAndInit)
{
    Strova::Matrix2D<double> m(3, 4);
    EXPECT_EQ(m.getRows(), 3);
    EXPECT_EQ(m.getColumns(), 4);
    // A new matrix starts out filled with zeros, before init is called.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m[r][static_cast<std::size_t>(c)], 0.0);
    m.init(1.5);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m[r][static_cast<std::size_t>(c)], 1.5);
    EXPECT_EQ(Strova::Matrix2D<double>().getColumns(), 0);
}

TEST(GestureExample, CopiesOwnTheirPointsAndStrokes)
{
    ExamplePool pool;
    // makeStrokes puts the points into the strokes and into the example's own list, which
    // therefore holds 2 + 1 = 3 points.
    Example* original = pool.makeStrokes({points({{0, 0}, {1, 0}}), points({{5, 5}})});
    Example copy(*original);
    // The original is changed after the copy was made, so shared storage would show up as 42 in
    // the copy.
    original->getPoints()->front().X(42.0);
    (*original->getStrokes())[0]->getPoints()->front().X(42.0);
    EXPECT_EQ(copy.getPoints()->front().X(), 0.0);
    EXPECT_EQ((*copy.getStrokes())[0]->getPoints()->front().X(), 0.0);
    ASSERT_EQ(copy.getStrokes()->size(), 2u);

    Example assigned;
    assigned = copy;
    // Self-assignment must keep the content; freeing the old points before copying them would lose
    // all three.
    assigned = assigned;
    EXPECT_EQ(assigned.getNumberOfPoints(), 3);
    // A default example has no list, which is different from an empty one.
    EXPECT_EQ(Example().getPoints(), nullptr);
}
