/*
 * Recognition accuracy is measured by cross-validation and held against a minimum for each
 * algorithm. A fold builds a new recognizer, trains it on four drawings per class, prepares it,
 * and then asks it to recognize the drawing left out. Hits are summed over the five folds and
 * compared as a percentage with the floor.
 */
#include "TestChains.h"
#include "TestSupport.h"

#include <Strova/NBestList.h>
#include <Strova/Recognizer.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace StrovaTest;
using Strova::Gesture;
using Strova::Recognizer;

namespace {

struct AccuracyCase {
    Recognizer::ALGORITHM kind;
    // Well below what the full benchmark measures, so that only a real fault
    // trips it.
    double floor;
};

void PrintTo(const AccuracyCase& c, std::ostream* out)
{
    *out << TestChains::name(c.kind) << " floor " << c.floor << "%";
}

class Accuracy : public testing::TestWithParam<AccuracyCase> {};

} // namespace

// Leave one out over the sample (one subject, 16 classes, 5 drawings each):
// train on 4 drawings per class, recognize the fifth, for each fifth in turn.
// No randomness: the folds are fixed.
TEST_P(Accuracy, LeaveOneOutOnTheSample)
{
    ScratchWorkingDirectory scratch;
    TestChains chains;
    // The map iterates in a fixed order, so the counter g below stays in step with the gestures
    // built from it.
    std::map<std::string, std::vector<const SampleDrawing*>> classes;
    for (const SampleDrawing& d : sampleDrawings())
        classes[d.className].push_back(&d);
    ASSERT_EQ(classes.size(), 16u);

    int hits = 0;
    int trials = 0;
    testing::internal::CaptureStdout();
    // Five folds over 16 classes make 80 trials, so one hit is worth 1.25 points and a floor of 90
    // needs 72 hits.
    for (std::size_t held = 0; held < 5; ++held) {
        ExamplePool pool;
        Recognizer recognizer;
        recognizer.setAlgorithm(GetParam().kind);
        recognizer.setPreProcessorChain(chains.make(GetParam().kind));
        std::vector<Gesture> gestures;
        // The vector is filled before an element's address is taken, since growth could move the
        // gestures the recognizer points to.
        for (const auto& c : classes)
            gestures.emplace_back(c.first);
        std::size_t g = 0;
        for (const auto& c : classes) {
            ASSERT_EQ(c.second.size(), 5u) << c.first;
            for (std::size_t k = 0; k < 5; ++k)
                if (k != held)
                    gestures[g].addExample(pool.make(c.second[k]->points));
            recognizer.train(&gestures[g]);
            ++g;
        }
        recognizer.prepareForRecognition();
        g = 0;
        for (const auto& c : classes) {
            Gesture input("input");
            input.addExample(pool.make(c.second[held]->points));
            ListPtr list(recognizer.recognize(&input));
            // A hit is the very gesture trained for this class in first place; an empty list
            // counts as a miss.
            hits += list->getNumberOfScores() > 0 && list->getFirst().getGesture() == &gestures[g];
            ++trials;
            ++g;
        }
    }
    // Capture ends here so that the accuracy line below reaches the console.
    testing::internal::GetCapturedStdout();
    const double accuracy = 100.0 * hits / trials;
    RecordProperty("top1_percent", std::to_string(accuracy));
    EXPECT_GE(accuracy, GetParam().floor) << hits << " of " << trials;
    std::cout << TestChains::name(GetParam().kind) << " leave-one-out top-1: " << accuracy << "%"
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Algorithms, Accuracy,
                         testing::Values(AccuracyCase{Recognizer::ONE_DOLLAR, 90.0},
                                         AccuracyCase{Recognizer::RUBINE, 80.0},
                                         AccuracyCase{Recognizer::TAVEL, 80.0},
                                         AccuracyCase{Recognizer::PROCRUSTES, 95.0}),
                         [](const testing::TestParamInfo<AccuracyCase>& info) {
                             return TestChains::name(info.param.kind);
                         });
