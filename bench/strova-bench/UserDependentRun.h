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

    UserDependentRun(const UnistrokeLog& log, AlgorithmSetup& setup, int repeats,
                     unsigned long long seed, int maxExamples);

    void run();

    const std::vector<Row>& getRows() const { return rows; }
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
    TimingSeries preprocess;
    int regularised = 0;
    int preparations = 0;
};

} // namespace StrovaBench

#endif
