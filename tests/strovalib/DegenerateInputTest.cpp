/*
 * Drawings with no usable length, box or direction are used both as training data and as input,
 * and the scores that come out must not be NaN. The gestures are built and filled first, then
 * trained, then the recognizer is prepared, and after that one input at a time is recognized. A
 * real sample gesture and one without examples are trained alongside, so mixed comparisons are
 * covered too.
 */
#include "TestChains.h"
#include "TestSupport.h"

#include <Strova/NBestList.h>
#include <Strova/Recognizer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace StrovaTest;
using Strova::Gesture;
using Strova::Recognizer;

namespace {

class DegenerateInput : public testing::TestWithParam<Recognizer::ALGORITHM> {};

struct Drawing {
    std::string name;
    Points p;
};

// Drawings that divide zero by zero somewhere along the way: no length, no
// box, fewer than three points, equal ends, all points filtered away.
std::vector<Drawing> degenerate()
{
    return {
        {"single point", points({{5, 5}})},
        {"repeated point", Points(6, Strova::Point2D(5, 5))},
        {"two points", points({{0, 0}, {10, 0}})},
        {"closed loop", points({{0, 0}, {10, 0}, {10, 10}, {0, 0}})},
        {"jitter", points({{0, 0}, {1, 1}, {2, 0}, {1, -1}, {0, 0}, {1, 1}})},
        {"vertical line", points({{0, 0}, {0, 10}, {0, 20}})},
    };
}

} // namespace

TEST_P(DegenerateInput, GivesScoresButNeverNaN)
{
    ScratchWorkingDirectory scratch;
    ExamplePool pool;
    TestChains chains;
    Recognizer recognizer;
    recognizer.setAlgorithm(GetParam());
    recognizer.setPreProcessorChain(chains.make(GetParam()));

    std::vector<Gesture> gestures;
    const std::vector<Drawing> drawings = degenerate();
    for (const Drawing& d : drawings)
        gestures.emplace_back(d.name);
    gestures.emplace_back("sample");
    gestures.emplace_back("no examples");
    // The gestures share their first indices with the drawings. Index drawings.size() is the real
    // sample, and the last gesture deliberately gets no example.
    for (std::size_t i = 0; i < drawings.size(); ++i)
        gestures[i].addExample(pool.make(drawings[i].p));
    for (std::size_t k = 0; k < 3; ++k)
        gestures[drawings.size()].addExample(pool.make(sampleDrawings()[k].points));
    // Training starts once the vector has stopped growing, so the addresses handed over stay
    // valid.
    for (Gesture& g : gestures)
        recognizer.train(&g);
    testing::internal::CaptureStdout();
    recognizer.prepareForRecognition();

    std::vector<Points> inputs;
    for (const Drawing& d : drawings)
        inputs.push_back(d.p);
    // Sample 3 is a normal input that was not trained, since the training above took samples 0 to
    // 2.
    inputs.push_back(sampleDrawings()[3].points);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        Gesture input("input");
        input.addExample(pool.make(inputs[i]));
        ListPtr list(recognizer.recognize(&input));
        ASSERT_NE(list, nullptr);
        // An empty list would pass the NaN loop unnoticed, so at least one score is required.
        EXPECT_GT(list->getNumberOfScores(), 0) << "input " << i;
        for (const Strova::Score& s : *list)
            EXPECT_FALSE(std::isnan(s.getScore()))
                << "input " << i << " against " << s.getGesture()->getName();
    }
    testing::internal::GetCapturedStdout();
}

INSTANTIATE_TEST_SUITE_P(Algorithms, DegenerateInput,
                         testing::Values(Recognizer::ONE_DOLLAR, Recognizer::RUBINE,
                                         Recognizer::TAVEL),
                         [](const testing::TestParamInfo<Recognizer::ALGORITHM>& info) {
                             // The name becomes part of the test's name, which lets a single
                             // algorithm be selected by filter.
                             return TestChains::name(info.param);
                         });
