#include "TestChains.h"
#include "TestSupport.h"

#include <Strova/NBestList.h>
#include <Strova/ProcrustesAlgorithm.h>
#include <Strova/Recognizer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace StrovaTest;
using Strova::Gesture;
using Strova::ProcrustesAlgorithm;

namespace {

const double pi = 2.0 * std::acos(0.0);
const double degrees = pi / 180.0;

// A wandering drawing of a few random strokes, with unevenly spaced points as a hand makes them.
Points randomDrawing(std::mt19937& random)
{
    std::uniform_real_distribution<double> turn(-1.2, 1.2);
    std::uniform_real_distribution<double> step(2.0, 14.0);
    Points p;
    double x = 100.0, y = 100.0, heading = turn(random) * 3.0;
    const int count = 20 + static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
        p.emplace_back(x, y);
        heading += turn(random) * 0.5;
        const double s = step(random);
        x += s * std::cos(heading);
        y += s * std::sin(heading);
    }
    return p;
}

Points transformed(const Points& original, double scale, double dx, double dy)
{
    Points p;
    for (const Strova::Point2D& q : original)
        p.emplace_back(q.X() * scale + dx, q.Y() * scale + dy);
    return p;
}

// The similarity at one fixed turn of a: the matcher with no room to turn.
double similarityAtTurn(const ProcrustesAlgorithm& settings, const Example& a, const Example& b,
                        double angle)
{
    ProcrustesAlgorithm fixed(settings);
    fixed.setAngleBound(0.0);
    Example turned;
    turned.setPoints(new Example::PointList(rotated(*a.getPoints(), angle)));
    return fixed.similarity(turned, b);
}

} // namespace

// The turn found at once is the one a fine search of every turn finds, and so is its score,
// inside the bound and where the bound cuts the search short.
TEST(ProcrustesAlgorithm, ClosedFormTurnEqualsAFineSearch)
{
    std::mt19937 random(7);
    for (double bound : {180.0, 30.0}) {
        ProcrustesAlgorithm algorithm;
        algorithm.setAngleBound(bound);
        for (int pair = 0; pair < 20; ++pair) {
            ExamplePool pool;
            const Example* a = pool.make(randomDrawing(random));
            const Example* b = pool.make(randomDrawing(random));
            double bestAngle = 0.0;
            double bestScore = -2.0;
            const int steps = static_cast<int>(2.0 * bound / 0.05);
            for (int k = 0; k <= steps; ++k) {
                const double t = -bound + 2.0 * bound * k / steps;
                const double s = similarityAtTurn(algorithm, *a, *b, t * degrees);
                if (s > bestScore) {
                    bestScore = s;
                    bestAngle = t * degrees;
                }
            }
            double angle = 0.0;
            const double score = algorithm.similarity(*a, *b, &angle);
            SCOPED_TRACE("bound " + std::to_string(bound) + ", pair " + std::to_string(pair));
            EXPECT_NEAR(score, bestScore, 1e-4);
            EXPECT_GE(score, bestScore - 1e-5) << "a search beat the closed form";
            // Flat optima make the angle itself loose; the score above is what counts.
            if (std::abs(score) > 0.2) {
                EXPECT_NEAR(angle, bestAngle, 0.5 * degrees);
            }
            EXPECT_LE(std::abs(angle), bound * degrees + 1e-9);
        }
    }
}

// Where a drawing is, and how big, never matters; its turn matters only beyond the bound.
TEST(ProcrustesAlgorithm, InvariantToPlaceSizeAndTurnsWithinTheBound)
{
    struct Case {
        const char* name;
        double scale, dx, dy, turnDegrees;
        bool same; // scores as the drawing itself
    };
    const Case cases[] = {
        {"moved", 1.0, 500.0, -300.0, 0.0, true},
        {"shrunk", 0.05, 0.0, 0.0, 0.0, true},
        {"grown and moved", 40.0, -1e4, 1e4, 0.0, true},
        {"turned inside the bound", 1.0, 0.0, 0.0, 25.0, true},
        {"turned the other way", 2.0, 10.0, 10.0, -25.0, true},
        {"turned beyond the bound", 1.0, 0.0, 0.0, 90.0, false},
    };
    std::mt19937 random(11);
    ProcrustesAlgorithm algorithm; // turns at most 30 degrees
    ASSERT_EQ(algorithm.getAngleBound(), 30.0);
    for (int drawing = 0; drawing < 5; ++drawing) {
        const Points original = randomDrawing(random);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", drawing " + std::to_string(drawing));
            ExamplePool pool;
            const Points changed =
                rotated(transformed(original, c.scale, c.dx, c.dy), c.turnDegrees * degrees);
            double angle = 0.0;
            const double score =
                algorithm.similarity(*pool.make(changed), *pool.make(original), &angle);
            if (c.same) {
                EXPECT_NEAR(score, 1.0, 1e-4);
                EXPECT_NEAR(angle, -c.turnDegrees * degrees, 0.01);
            } else {
                EXPECT_LT(score, 0.99);
                EXPECT_NEAR(std::abs(angle), 30.0 * degrees, 1e-9);
            }
        }
    }
    // With the bound at its widest, every turn is forgiven.
    algorithm.setAngleBound(180.0);
    ExamplePool pool;
    const Points original = randomDrawing(random);
    EXPECT_NEAR(
        algorithm.similarity(*pool.make(rotated(original, 150.0 * degrees)), *pool.make(original)),
        1.0, 1e-4);
}

// Drawings without length have no shape: no scores for them, and as templates they are left
// out; a straight line is a shape like any other.
TEST(ProcrustesAlgorithm, DegenerateDrawingsGiveDefinedResults)
{
    ExamplePool pool;
    const Points line = points({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    const Points vertical = points({{0, 0}, {0, 10}, {0, 20}});
    const Points corner = points({{0, 0}, {30, 0}, {30, 30}});
    const Points dot = points({{5, 5}});
    const Points still(8, Strova::Point2D(5, 5));

    ProcrustesAlgorithm algorithm;
    EXPECT_EQ(algorithm.similarity(*pool.make(dot), *pool.make(line)), 0.0);
    EXPECT_EQ(algorithm.similarity(*pool.make(line), *pool.make(still)), 0.0);
    EXPECT_NEAR(algorithm.similarity(*pool.make(line), *pool.make(transformed(line, 3, 1, 1))), 1.0,
                1e-5);

    Gesture lineGesture("line"), cornerGesture("corner"), stillGesture("still"), empty("empty");
    lineGesture.addExample(pool.make(line));
    cornerGesture.addExample(pool.make(corner));
    stillGesture.addExample(pool.make(still));
    for (Gesture* g : {&lineGesture, &cornerGesture, &stillGesture, &empty})
        algorithm.train(g);
    algorithm.prepareForRecognition();

    struct Case {
        const char* name;
        Example* input;
        int scores;
        const Gesture* first;
    };
    const Case cases[] = {
        {"one point", pool.make(dot), 0, nullptr},
        {"all points equal", pool.make(still), 0, nullptr},
        {"no point list", pool.makeWithoutPoints(), 0, nullptr},
        {"a longer line", pool.make(transformed(line, 5, 0, 0)), 2, &lineGesture},
        {"a line turned a little", pool.make(rotated(line, 10 * degrees)), 2, &lineGesture},
        {"a vertical line is no line here", pool.make(vertical), 2, nullptr},
        {"a corner", pool.make(transformed(corner, 2, 7, 7)), 2, &cornerGesture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gesture input("input");
        input.addExample(c.input);
        ListPtr list(algorithm.recognize(&input));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getNumberOfScores(), c.scores);
        for (const Strova::Score& s : *list) {
            EXPECT_FALSE(std::isnan(s.getScore()));
            EXPECT_GE(s.getScore(), -1.0);
            EXPECT_LE(s.getScore(), 1.0 + 1e-6);
        }
        if (c.first) {
            EXPECT_EQ(list->getFirst().getGesture(), c.first);
        }
    }
    Gesture none("none");
    ListPtr list(algorithm.recognize(&none));
    EXPECT_EQ(list->getNumberOfScores(), 0);
}

// Through the recognizer like the other kinds: a gesture scores with its best example, and
// the list keeps the best five of the input's stroke count.
TEST(ProcrustesAlgorithm, RecognizerUsesItAndListsBestFive)
{
    ASSERT_EQ(static_cast<int>(Strova::Recognizer::PROCRUSTES), 4);
    std::mt19937 random(3);
    ExamplePool pool;
    std::vector<Points> shapes;
    std::vector<Gesture> gestures;
    for (int g = 0; g < 7; ++g) {
        shapes.push_back(randomDrawing(random));
        gestures.emplace_back("g" + std::to_string(g));
    }
    Strova::Recognizer recognizer;
    recognizer.setAlgorithm(Strova::Recognizer::PROCRUSTES);
    for (int g = 0; g < 7; ++g) {
        // A poor example first: the good one must carry the gesture.
        gestures[g].addExample(pool.make(randomDrawing(random)));
        gestures[g].addExample(pool.make(transformed(shapes[g], 1.5, 40, 40)));
        recognizer.train(&gestures[g]);
    }
    Gesture twoStrokes("two strokes");
    twoStrokes.addExample(pool.makeStrokes({shapes[2], shapes[3]}));
    recognizer.train(&twoStrokes);
    recognizer.prepareForRecognition();

    for (int g = 0; g < 7; ++g) {
        SCOPED_TRACE(g);
        Gesture input("input");
        input.addExample(pool.make(rotated(shapes[g], 12 * degrees)));
        ListPtr list(recognizer.recognize(&input));
        ASSERT_EQ(list->getNumberOfScores(), 5);
        EXPECT_EQ(list->getFirst().getGesture(), &gestures[g]);
        EXPECT_EQ(list->getFirst().getExample(), *(gestures[g].begin() + 1));
        EXPECT_NEAR(list->getFirst().getScore(), 1.0, 1e-4);
        for (int k = 1; k < list->getNumberOfScores(); ++k)
            EXPECT_LE(list->get(k).getScore(), list->get(k - 1).getScore());
        for (const Strova::Score& s : *list)
            EXPECT_NE(s.getGesture(), &twoStrokes);
    }
}

// Settings keep to their ranges, and a changed one applies at the next recognition.
TEST(ProcrustesAlgorithm, SettingsStayInRangeAndApply)
{
    ProcrustesAlgorithm algorithm;
    algorithm.setNumberOfPoints(1);
    EXPECT_EQ(algorithm.getNumberOfPoints(), 2);
    algorithm.setAngleBound(-5);
    EXPECT_EQ(algorithm.getAngleBound(), 0.0);
    algorithm.setAngleBound(400);
    EXPECT_EQ(algorithm.getAngleBound(), 180.0);
    algorithm.setDirectionWeight(2);
    EXPECT_EQ(algorithm.getDirectionWeight(), 1.0);

    ExamplePool pool;
    const Points l = points({{0, 0}, {0, 40}, {20, 40}});
    Gesture shape("l");
    shape.addExample(pool.make(l));
    algorithm.setNumberOfPoints(16);
    algorithm.setAngleBound(180);
    algorithm.train(&shape);
    algorithm.prepareForRecognition();
    Gesture input("input");
    input.addExample(pool.make(rotated(l, 120 * degrees)));
    ListPtr turned(algorithm.recognize(&input));
    EXPECT_NEAR(turned->getFirst().getScore(), 1.0, 1e-3);
    // More points and no room to turn, without preparing again.
    algorithm.setNumberOfPoints(48);
    algorithm.setAngleBound(0);
    ListPtr upright(algorithm.recognize(&input));
    EXPECT_LT(upright->getFirst().getScore(), 0.5);
}
