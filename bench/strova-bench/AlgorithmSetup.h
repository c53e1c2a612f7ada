#ifndef STROVA_BENCH_ALGORITHMSETUP_H
#define STROVA_BENCH_ALGORITHMSETUP_H

#include <Strova/Algorithm.h>
#include <Strova/PreProcessor.h>
#include <Strova/PreProcessorChain.h>
#include <Strova/Recognizer.h>

#include <memory>
#include <string>
#include <vector>

namespace StrovaBench {

// One recognizer as the bench runs it: its algorithm kind and its chain.
//   onedollar: resample 64, rotate to zero, scale 250, translate to origin
//   rubine:    features of the drawing itself; optionally a filter first
//   tavel:     the game's chain, filter 3, 3 and resample 64
//   procrustes: no chain (it resamples itself), or a filter when asked
class AlgorithmSetup {
public:
    // What the options may change; the defaults are the algorithms' own.
    struct Tuning {
        // Offsets of the filter in front of the statistical recognizer; negative
        // for no chain at all.
        double rubineFilter = -1.0;
        // The closed-form matcher's settings; negative keeps its default.
        int procrustesPoints = -1;
        double procrustesBound = -1.0;
        double procrustesDirections = -1.0;
        double procrustesFilter = -1.0;
    };

    static const std::vector<std::string>& knownNames();

    AlgorithmSetup(const std::string& name, const Tuning& tuning);
    AlgorithmSetup(const AlgorithmSetup&) = delete;
    AlgorithmSetup& operator=(const AlgorithmSetup&) = delete;

    const std::string& getName() const { return name; }
    const std::string& getChainDescription() const { return chainDescription; }
    Strova::Recognizer::ALGORITHM getKind() const { return kind; }
    // The statistical recognizer prints a line per score.
    bool printsScores() const { return kind == Strova::Recognizer::RUBINE; }

    // Owned by the setup; null when the algorithm runs without a chain.
    Strova::PreProcessorChain* getChain() { return chain.get(); }
    // A new chain over the same preprocessors, for a recognizer to own.
    Strova::PreProcessorChain* makeChain() const;
    std::unique_ptr<Strova::Algorithm> makeAlgorithm() const;

private:
    std::string name;
    std::string chainDescription;
    Strova::Recognizer::ALGORITHM kind;
    std::vector<std::unique_ptr<Strova::PreProcessor>> preprocessors;
    std::unique_ptr<Strova::PreProcessorChain> chain;
    Tuning tuning;
};

} // namespace StrovaBench

#endif
