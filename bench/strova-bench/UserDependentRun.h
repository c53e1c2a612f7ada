#ifndef STROVA_BENCH_USERDEPENDENTRUN_H
#define STROVA_BENCH_USERDEPENDENTRUN_H

#include "AlgorithmSetup.h"
#include "TimingSeries.h"
#include "UnistrokeLog.h"

#include <Strova/GestureExample.h>
#include <Strova/Point2D.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace StrovaBench {

// The user-dependent protocol: for every subject and speed, for E training
// examples per class, R times: E random drawings per class to train, one other
// random drawing per class to recognize; count top-1 hits.
//
// Every drawing is put through the algorithm's chain once; the trials share
// these processed copies (the chain is deterministic, so this equals
// processing fresh copies per trial).
class UserDependentRun {
public:
    struct Row {
        int examples = 0;
        long long hits = 0;
        long long trials = 0;
        TimingSeries recognize;
        TimingSeries prepare;
    };

    // Which drawings may train and test each other: the protocol's own groups, or
    // looser ones that mix speeds or everybody (harder, for telling settings apart).
    enum Grouping { SUBJECT_AND_SPEED, SUBJECT, EVERYBODY };

    UserDependentRun(const UnistrokeLog& log, AlgorithmSetup& setup, int repeats,
                     unsigned long long seed, int maxExamples,
                     Grouping grouping = SUBJECT_AND_SPEED);

    void run();

    const std::vector<Row>& getRows() const { return rows; }
    // Misses per group (subject and speed) and E, for telling folds apart.
    const std::map<std::pair<std::string, std::string>, std::vector<long long>>& getMisses() const
    {
        return misses;
    }
    const TimingSeries& getPreprocess() const { return preprocess; }
    int getGroupCount() const { return static_cast<int>(groups.size()); }
    // Statistical recognizer only: preparations whose covariance needed a ridge.
    int getRegularisedPreparations() const { return regularised; }
    int getPreparations() const { return preparations; }

private:
    typedef Strova::GestureExample<Strova::Point2D> Example;
    // Class name -> indices of its drawings.
    typedef std::map<std::string, std::vector<std::size_t>> ClassMap;

    const UnistrokeLog& log;
    AlgorithmSetup& setup;
    int repeats;
    unsigned long long seed;
    int maxExamples;
    std::map<std::pair<std::string, std::string>, ClassMap> groups;
    std::vector<std::unique_ptr<Example>> processed;
    std::vector<Row> rows;
    std::map<std::pair<std::string, std::string>, std::vector<long long>> misses;
    TimingSeries preprocess;
    int regularised = 0;
    int preparations = 0;
};

} // namespace StrovaBench

#endif
