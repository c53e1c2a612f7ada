/*
 * Measures how accuracy and speed change with the number of training examples, separately within
 * each group of drawings. The constructor sorts drawing indices into groups and classes. run()
 * preprocesses every drawing once, then for each group, example count and repeat draws a random
 * split, trains a new algorithm and recognizes one held-out drawing per class. Results are summed
 * over all groups in one row per example count, while misses are also kept per group.
 */
#include "UserDependentRun.h"

#include "CoutSilencer.h"

#include <Strova/Gesture.h>
#include <Strova/NBestList.h>
#include <Strova/RubineAlgorithm.h>

#include <random>

namespace StrovaBench {

UserDependentRun::UserDependentRun(const UnistrokeLog& log, AlgorithmSetup& setup, int repeats,
                                   unsigned long long seed, int maxExamples, Grouping grouping)
    : log(log), setup(setup), repeats(repeats), seed(seed), maxExamples(maxExamples)
{
    const std::vector<UnistrokeLog::Drawing>& drawings = log.getDrawings();
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        // A dimension that the grouping ignores gets the constant key "all", so its drawings fall
        // together.
        const std::string subject = grouping == EVERYBODY ? "all" : drawings[i].subject;
        const std::string speed = grouping == SUBJECT_AND_SPEED ? drawings[i].speed : "all";
        groups[{subject, speed}][drawings[i].className].push_back(i);
    }
}

void UserDependentRun::run()
{
    CoutSilencer silence(setup.printsScores());
    Strova::PreProcessorChain* chain = setup.getChain();

    // Entry i belongs to drawing i of the log, so the indices stored in groups work here too. The
    // splits below share these examples by pointer.
    processed.clear();
    for (const UnistrokeLog::Drawing& drawing : log.getDrawings()) {
        std::unique_ptr<Example> example = std::make_unique<Example>();
        example->setPoints(new Example::PointList(drawing.points));
        const TimingSeries::Clock::time_point start = TimingSeries::Clock::now();
        if (chain)
            chain->process(example.get());
        // A sample is added even without a chain; it then measures little more than the clock
        // itself.
        preprocess.add(TimingSeries::Clock::now() - start);
        processed.push_back(std::move(example));
    }

    // Same seed, same draws: every algorithm sees the same splits.
    std::mt19937_64 random(seed);
    rows.assign(static_cast<std::size_t>(maxExamples), Row());
    // Row e - 1 holds the results for e examples, and the same offset is used for the misses.
    for (int e = 1; e <= maxExamples; ++e)
        rows[static_cast<std::size_t>(e - 1)].examples = e;

    misses.clear();
    for (const auto& group : groups) {
        const ClassMap& classes = group.second;
        std::vector<long long>& missed = misses[group.first];
        missed.assign(static_cast<std::size_t>(maxExamples), 0);
        for (int e = 1; e <= maxExamples; ++e) {
            Row& row = rows[static_cast<std::size_t>(e - 1)];
            for (int r = 0; r < repeats; ++r) {
                std::vector<std::unique_ptr<Strova::Gesture>> gestures;
                std::vector<Example*> tests;
                for (const auto& entry : classes) {
                    // A copy, because the shuffle below reorders it and the next repeat starts
                    // again from the original order.
                    std::vector<std::size_t> pool = entry.second;
                    // A class needs e training drawings and one to test: with e = 3, a class of 3
                    // drawings is left out and one of 4 takes part. This also keeps the index
                    // range of the draw valid.
                    if (static_cast<int>(pool.size()) < e + 1)
                        continue;
                    // Partial Fisher-Yates: E training drawings, then the test one.
                    for (int k = 0; k <= e; ++k) {
                        // Position k is filled from the drawings not yet fixed. With e = 2 and 5
                        // drawings, the picks come from 0..4, 1..4 and 2..4, so the test drawing
                        // is never one of the training ones.
                        std::uniform_int_distribution<std::size_t> pick(static_cast<std::size_t>(k),
                                                                        pool.size() - 1);
                        std::swap(pool[static_cast<std::size_t>(k)], pool[pick(random)]);
                    }
                    std::unique_ptr<Strova::Gesture> gesture =
                        std::make_unique<Strova::Gesture>(entry.first);
                    for (int k = 0; k < e; ++k)
                        gesture->addExample(processed[pool[static_cast<std::size_t>(k)]].get());
                    gesture->setUsedPreProcessorChain(chain);
                    // tests and gestures grow together, so tests[c] is always a drawing of the
                    // class of gestures[c]. Skipped classes add to neither.
                    tests.push_back(processed[pool[static_cast<std::size_t>(e)]].get());
                    gestures.push_back(std::move(gesture));
                }
                // No class was large enough, so there is nothing to train and the repeat adds no
                // trials.
                if (gestures.empty())
                    continue;

                std::unique_ptr<Strova::Algorithm> algorithm = setup.makeAlgorithm();
                for (const std::unique_ptr<Strova::Gesture>& gesture : gestures)
                    algorithm->train(gesture.get());
                TimingSeries::Clock::time_point start = TimingSeries::Clock::now();
                algorithm->prepareForRecognition();
                row.prepare.add(TimingSeries::Clock::now() - start);
                ++preparations;
                // The cast succeeds only for the Rubine algorithm. The ridge is read after
                // preparation, and a positive value counts that preparation as regularised.
                if (const Strova::RubineAlgorithm* rubine =
                        dynamic_cast<const Strova::RubineAlgorithm*>(algorithm.get()))
                    if (rubine->getRidge() > 0.0)
                        ++regularised;

                // Every class is tested once per repeat against all gestures trained in it: 16
                // classes and 10 repeats give 160 trials for this group and count.
                for (std::size_t c = 0; c < tests.size(); ++c) {
                    Strova::Gesture input("input");
                    input.addExample(tests[c]);
                    input.setUsedPreProcessorChain(chain);
                    start = TimingSeries::Clock::now();
                    Strova::NBestList* list = algorithm->recognize(&input);
                    row.recognize.add(TimingSeries::Clock::now() - start);
                    // Only the top entry counts, compared by address with the gesture of the same
                    // class. An empty list is a miss.
                    if (list->getNumberOfScores() > 0 &&
                        list->getFirst().getGesture() == gestures[c].get())
                        ++row.hits;
                    else
                        ++missed[static_cast<std::size_t>(e - 1)];
                    ++row.trials;
                    delete list;
                }
            }
        }
    }
}

} // namespace StrovaBench
