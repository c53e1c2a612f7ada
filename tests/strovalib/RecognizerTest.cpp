/*
 * Drives Recognizer through its full cycle: pick an algorithm, hand over preprocessor chains,
 * train gestures, prepare, then recognize an input and read the ranked list. Gestures and
 * preprocessors belong to the tests and are used through pointers, while chains are created with
 * new and become the recognizer's to destroy. Besides the ranking, the tests pin down what happens
 * to replaced chains, to the caller's own drawings, and to the training when the algorithm changes
 * or is cleared.
 */
#include "TestSupport.h"

#include <Strova/NBestList.h>
#include <Strova/PreProcessorChain.h>
#include <Strova/Recognizer.h>
#include <Strova/ResamplePreProcessor.h>

#include <gtest/gtest.h>

#include <memory>

using namespace StrovaTest;
using Strova::Gesture;
using Strova::Recognizer;

namespace {

// Adds one to an outside counter when destroyed, so a test can still read the count after the
// recognizer and its chains are gone. The counter must outlive the chain.
class CountedChain : public Strova::PreProcessorChain {
public:
    explicit CountedChain(int& destroyed) : destroyed(destroyed) {}
    ~CountedChain() override { ++destroyed; }

private:
    int& destroyed;
};

} // namespace

TEST(Recognizer, SingletonStartsWithOneDollar)
{
    Recognizer& instance = Recognizer::getInstance();
    EXPECT_EQ(&instance, &Recognizer::getInstance());
    EXPECT_EQ(instance.getAlgorithm(), Recognizer::ONE_DOLLAR);
}

TEST(Recognizer, DestroysEachOwnedChainOnce)
{
    int shared = 0;
    {
        Recognizer recognizer;
        recognizer.setPreProcessorChain(new CountedChain(shared));
    }
    EXPECT_EQ(shared, 1);

    int a = 0, b = 0, c = 0;
    {
        Recognizer recognizer;
        CountedChain* first = new CountedChain(a);
        recognizer.setPreProcessorChain(first);
        recognizer.setExamplesPreProcessorChain(new CountedChain(b));
        recognizer.setInputPreProcessorChain(new CountedChain(c));
        // Replaced chains stay alive: processed gestures still point at them.
        EXPECT_EQ(a, 0);
        // Setting a chain the recognizer already holds must not enter it a second time, or a would
        // end at 2 instead of 1.
        recognizer.setPreProcessorChain(first);
        EXPECT_EQ(a + b + c, 0);
    }
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
}

TEST(Recognizer, InputChainChangesTheDrawnExample)
{
    ExamplePool pool;
    Strova::ResamplePreProcessor resample;
    resample.setNumberOfPoints(16);
    Strova::PreProcessorChain* chain = new Strova::PreProcessorChain();
    chain->add(&resample);
    Recognizer recognizer;
    recognizer.setInputPreProcessorChain(chain);
    recognizer.setAlgorithm(Recognizer::TAVEL);
    recognizer.prepareForRecognition();

    Gesture input("input");
    Example* drawn = pool.make({{0, 0}, {10, 0}, {10, 10}});
    input.addExample(drawn);
    // Nothing was trained, so the list is empty rather than null, yet the input chain still runs.
    // It works on the caller's example in place: the 3 drawn points become 16.
    ListPtr list(recognizer.recognize(&input));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getNumberOfScores(), 0);
    EXPECT_EQ(drawn->getNumberOfPoints(), 16);
    EXPECT_EQ(input.getUsedPreProcessorChain(), chain);
}

TEST(Recognizer, TrainsPreparesAndRecognizes)
{
    ExamplePool pool;
    Strova::ResamplePreProcessor resample;
    resample.setNumberOfPoints(8);
    Strova::PreProcessorChain* chain = new Strova::PreProcessorChain();
    chain->add(&resample);
    Gesture right("right"), down("down");
    right.addExample(pool.make({{0, 0}, {50, 0}}));
    down.addExample(pool.make({{0, 0}, {0, 50}}));

    Recognizer recognizer;
    recognizer.setAlgorithm(Recognizer::TAVEL);
    recognizer.setPreProcessorChain(chain);
    recognizer.train(&right);
    recognizer.train(&down);
    recognizer.prepareForRecognition();
    EXPECT_EQ((*right.begin())->getNumberOfPoints(), 8)
        << "training gestures go through the examples chain";

    Gesture input("input");
    // The steps all point the same way as those of "down". The angle difference is 0 and the score
    // exactly 100, although the start and the length differ.
    input.addExample(pool.make({{3, 3}, {3, 90}}));
    ListPtr list(recognizer.recognize(&input));
    ASSERT_EQ(list->getNumberOfScores(), 2);
    EXPECT_EQ(list->getFirst().getGesture(), &down);
    EXPECT_DOUBLE_EQ(list->getFirst().getScore(), 100.0);

    // A new kind makes a fresh, untrained algorithm.
    recognizer.setAlgorithm(Recognizer::ONE_DOLLAR);
    Gesture again("input");
    again.addExample(pool.make({{3, 3}, {3, 90}}));
    ListPtr empty(recognizer.recognize(&again));
    EXPECT_EQ(empty->getNumberOfScores(), 0);
}

TEST(Recognizer, EmptyTrainingAndUnknownKind)
{
    ExamplePool pool;
    Recognizer recognizer;
    recognizer.prepareForRecognition();
    Gesture input("input");
    input.addExample(pool.make({{0, 0}, {1, 1}}));
    ListPtr list(recognizer.recognize(&input));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getNumberOfScores(), 0);

    // With a value that names no kind, preparing must do nothing harmful and recognize() returns
    // null. That differs from the untrained case above, which gives an empty list.
    recognizer.setAlgorithm(static_cast<Recognizer::ALGORITHM>(7));
    recognizer.prepareForRecognition();
    EXPECT_EQ(recognizer.recognize(&input), nullptr);
}

// A second training (a second game in one run) starts clean: nothing of the first is
// scored twice or left behind once its gestures are gone.
TEST(Recognizer, ClearedTrainingStartsAgainFromNothing)
{
    ExamplePool pool;
    Recognizer recognizer;
    recognizer.setAlgorithm(Recognizer::TAVEL);
    auto right = std::make_unique<Gesture>("right");
    right->addExample(pool.make({{0, 0}, {50, 0}, {100, 0}}));
    recognizer.train(right.get());
    recognizer.prepareForRecognition();

    // train() was given a plain pointer, so the training is cleared before the gesture is freed.
    // In the other order the recognizer would hold a dangling pointer in between.
    recognizer.clearTraining();
    right.reset();
    Gesture down("down");
    down.addExample(pool.make({{0, 0}, {0, 50}, {0, 100}}));
    recognizer.train(&down);
    recognizer.prepareForRecognition();

    Gesture input("input");
    input.addExample(pool.make({{3, 3}, {3, 60}, {3, 90}}));
    ListPtr list(recognizer.recognize(&input));
    ASSERT_EQ(list->getNumberOfScores(), 1);
    EXPECT_EQ(list->getFirst().getGesture(), &down);
}
