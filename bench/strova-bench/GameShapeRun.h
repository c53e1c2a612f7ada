#ifndef STROVA_BENCH_GAMESHAPERUN_H
#define STROVA_BENCH_GAMESHAPERUN_H

#include "AlgorithmSetup.h"
#include "TimingSeries.h"
#include "UnistrokeLog.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace StrovaBench {

// A training set shaped like the game's: 7 gestures of 10 examples, taken
// from one subject at one speed; the drawings of the same classes at the other
// speeds are recognized. Times the algorithm alone (on processed input) and
// the recognizer end to end (input chain on a fresh raw drawing included).
class GameShapeRun {
public:
    GameShapeRun(const UnistrokeLog& log, AlgorithmSetup& setup, int passes);

    // False when the log has no subject with 7 classes of 10 drawings.
    bool run();
    void print(std::ostream& out) const;
    // Subject, speed and classes used, for the report.
    std::string describe() const;

private:
    bool choose();

    const UnistrokeLog& log;
    AlgorithmSetup& setup;
    int passes;

    std::string subject;
    std::string speed;
    std::vector<std::string> classes;
    std::vector<std::vector<std::size_t>> training;
    std::vector<std::pair<std::size_t, std::size_t>> inputs; // (drawing, class)

    TimingSeries algorithmRecognize;
    TimingSeries algorithmPrepare;
    TimingSeries recognizerRecognize;
    TimingSeries recognizerPrepare;
    long long hits = 0;
    long long trials = 0;
};

} // namespace StrovaBench

#endif
