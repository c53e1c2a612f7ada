/*
 * Checks the Tavel matcher, which compares drawings by the directions of their steps and turns the
 * mean angle difference into a score from 100 (same) to 0 (opposite). Most drawings are straight
 * lines, so the expected difference is simply the angle between two lines. The tests start with
 * the plain difference of two examples and go on to ranking, averaging over several examples, and
 * empty input. The plain difference also serves as the reference that recognize() is measured
 * against.
 */
#include "TestSupport.h"

#include <Strova/DirectionIndependencePreProcessor.h>
#include <Strova/NBestList.h>
#include <Strova/PreProcessorChain.h>
#include <Strova/TavelAlgorithm.h>
#include <Strova/TavelGestureExample2D.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace StrovaTest;
using Strova::Gesture;
using Strova::TavelGestureExample2D;

namespace {

const double pi = 2.0 * std::acos(0.0);

// Makes the inherited angle difference callable from the tests without changing it.
class ExposedTavel : public Strova::TavelAlgorithm {
public:
    using TavelAlgorithm::getAngleDifference;
};

// A polyline of n points going in the given direction.
Points straight(double direction, int n)
{
    // Starts at the origin with steps of length 10. A line of n points has n - 1 steps, so n = 1
    // gives a drawing without any direction.
    Points p;
    for (int i = 0; i < n; ++i)
        p.emplace_back(10.0 * i * std::cos(direction), 10.0 * i * std::sin(direction));
    return p;
}

// Maps a mean difference in radians to a score: 0 gives 100, pi / 2 gives 50 and pi gives 0.
double score(double meanDifference)
{
    return std::fabs(100.0 * meanDifference / pi - 100.0);
}

} // namespace

TEST(TavelAlgorithm, AngleDifferences)
{
    struct Case {
        const char* name;
        Points a;
        Points b;
        double expected;
    };
    // The directions 3 and -3 are 6 apart, more than pi, so the shorter way round counts: 2 * pi -
    // 6, about 0.28. With unequal lengths the mean stays 1, so surplus steps bring no penalty. If
    // just one side has no steps the result is the largest difference, pi; if both have none it is
    // 0.
    const std::vector<Case> cases = {
        {"identical", straight(0.3, 8), straight(0.3, 8), 0.0},
        {"opposite", straight(0.0, 8), straight(pi, 8), pi},
        {"across the cut", straight(3.0, 2), straight(-3.0, 2), 2 * pi - 6.0},
        {"trained longer", straight(0.0, 9), straight(1.0, 5), 1.0},
        {"trained shorter", straight(0.0, 3), straight(1.0, 9), 1.0},
        {"no steps on one side", straight(0.0, 1), straight(1.0, 4), pi},
        {"no steps at all", straight(0.0, 1), straight(1.0, 1), 0.0},
    };
    ExamplePool pool;
    const ExposedTavel algorithm;
    for (const Case& c : cases) {
        const TavelGestureExample2D a(pool.make(c.a));
        const TavelGestureExample2D b(pool.make(c.b));
        EXPECT_NEAR(algorithm.getAngleDifference(a, b), c.expected, 1e-12) << c.name;
    }
}

TEST(TavelAlgorithm, IdenticalScoresHundredOppositeZero)
{
    ExamplePool pool;
    Gesture right("right"), left("left");
    right.addExample(pool.make(straight(0.0, 16)));
    left.addExample(pool.make(straight(pi, 16)));
    Strova::TavelAlgorithm algorithm;
    algorithm.train(&right);
    algorithm.train(&left);
    algorithm.prepareForRecognition();
    Gesture input("input");
    input.addExample(pool.make(straight(0.0, 16)));
    ListPtr list(algorithm.recognize(&input));
    ASSERT_EQ(list->getNumberOfScores(), 2);
    EXPECT_EQ(list->get(0).getGesture(), &right);
    EXPECT_DOUBLE_EQ(list->get(0).getScore(), 100.0);
    EXPECT_EQ(list->get(1).getGesture(), &left);
    EXPECT_NEAR(list->get(1).getScore(), 0.0, 1e-12);
}

TEST(TavelAlgorithm, BestFiveTiesInTrainingOrderStrokeCountFilter)
{
    ExamplePool pool;
    std::vector<Gesture> gestures;
    for (int i = 0; i < 9; ++i)
        gestures.emplace_back("g" + std::to_string(i));
    Strova::TavelAlgorithm algorithm;
    // g0 and g1 tie; then farther and farther directions; g7 is the drawing in
    // two strokes; g8 has no examples.
    const double directions[] = {0.2, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7};
    for (int i = 0; i < 7; ++i)
        gestures[static_cast<std::size_t>(i)].addExample(pool.make(straight(directions[i], 8)));
    // Both strokes run in the direction of the input, yet g7 must not appear in the list, because
    // its stroke count differs from the input's.
    gestures[7].addExample(pool.makeStrokes({straight(0.0, 4), straight(0.0, 4)}));
    for (Gesture& g : gestures)
        algorithm.train(&g);
    Gesture input("input");
    input.addExample(pool.make(straight(0.0, 8)));
    ListPtr list(algorithm.recognize(&input));
    // Seven gestures, g0 to g6, can be scored, but the list keeps the best five, so g5 and g6 drop
    // out. The equal g0 and g1 stay in training order.
    ASSERT_EQ(list->getNumberOfScores(), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(list->get(k).getGesture(), &gestures[static_cast<std::size_t>(k)]) << k;
    EXPECT_EQ(list->get(0).getScore(), list->get(1).getScore());
}

// recognize() compares several examples side by side; its scores must be the
// mean of the plain differences whatever the number of examples and lengths.
TEST(TavelAlgorithm, AverageOfExamplesReportsTheClosestOne)
{
    ExamplePool pool;
    const ExposedTavel reference;
    const Points candidatePoints = straight(0.0, 10);
    for (int count = 1; count <= 6; ++count) {
        Gesture gesture("g");
        std::vector<Example*> examples;
        for (int k = 0; k < count; ++k) {
            // Mixed lengths; the closest direction is example count / 2.
            examples.push_back(
                pool.make(straight(0.1 * std::abs(k - count / 2) + 0.05, 6 + 3 * (k % 3))));
            gesture.addExample(examples.back());
        }
        ExposedTavel algorithm;
        algorithm.train(&gesture);
        Gesture input("input");
        Example* candidate = pool.make(candidatePoints);
        input.addExample(candidate);
        ListPtr list(algorithm.recognize(&input));

        double total = 0.0;
        const TavelGestureExample2D c(candidate);
        for (Example* e : examples)
            total += reference.getAngleDifference(TavelGestureExample2D(e), c);
        ASSERT_EQ(list->getNumberOfScores(), 1);
        // The factor is 100 / pi, as in score(), but multiplied in one step. The comparison is
        // exact, so recognize() must add up and scale in a way that rounds identically.
        EXPECT_EQ(list->getFirst().getScore(),
                  std::fabs(31.830988618379067 * (total / count) - 100.0))
            << count;
        EXPECT_EQ(list->getFirst().getExample(), examples[static_cast<std::size_t>(count / 2)])
            << count;
    }
}

TEST(TavelAlgorithm, VariantsCountThroughTheirBestExample)
{
    ExamplePool pool;
    Gesture gesture("g");
    gesture.addExample(pool.make(straight(0.5, 8)));
    gesture.addExample(pool.make(straight(0.1, 8)));
    Strova::DirectionIndependencePreProcessor direction;
    Strova::PreProcessorChain chain;
    chain.add(&direction);
    // The chain is only attached, not run. Its direction preprocessor marks the examples as
    // variants of one drawing, so the best difference, 0.1, counts (about 96.8) and not the mean
    // of 0.3 (about 90.5).
    gesture.setUsedPreProcessorChain(&chain);
    Strova::TavelAlgorithm algorithm;
    algorithm.train(&gesture);
    Gesture input("input");
    input.addExample(pool.make(straight(0.0, 8)));
    ListPtr list(algorithm.recognize(&input));
    ASSERT_EQ(list->getNumberOfScores(), 1);
    EXPECT_NEAR(list->getFirst().getScore(), score(0.1), 1e-9);
}

TEST(TavelAlgorithm, EmptyInputs)
{
    ExamplePool pool;
    Gesture trained("t");
    trained.addExample(pool.make(straight(0.0, 8)));
    Strova::TavelAlgorithm algorithm;
    algorithm.train(&trained);
    Gesture nothing("input");
    ListPtr none(algorithm.recognize(&nothing));
    EXPECT_EQ(none->getNumberOfScores(), 0);
    Gesture noPoints("input");
    noPoints.addExample(pool.makeWithoutPoints());
    // The stroke count is set by hand to match the trained gesture, so that the missing points,
    // not the stroke count filter, are what leaves the list empty.
    noPoints.setNumberOfStrokes(1);
    ListPtr empty(algorithm.recognize(&noPoints));
    EXPECT_EQ(empty->getNumberOfScores(), 0);
    EXPECT_TRUE(algorithm.isPrepared());
}
