/*
 * Turns an algorithm name and a set of tuning values into what a benchmark run needs: the
 * recognizer kind, the preprocessors in order, a chain over them and a text describing it. The
 * constructor makes these choices once; makeAlgorithm() and makeChain() can then be called
 * repeatedly for fresh instances. The preprocessors stay owned by the setup and the chains hold
 * plain pointers to them, so the setup must outlive every chain it hands out.
 */
#include "AlgorithmSetup.h"

#include <Strova/FilterPreProcessor.h>
#include <Strova/OneDollarAlgorithm.h>
#include <Strova/ProcrustesAlgorithm.h>
#include <Strova/ResamplePreProcessor.h>
#include <Strova/RotateToZeroPreProcessor.h>
#include <Strova/RubineAlgorithm.h>
#include <Strova/ScalePreProcessor.h>
#include <Strova/TavelAlgorithm.h>
#include <Strova/TranslateToOriginPreProcessor.h>

#include <sstream>
#include <stdexcept>

namespace StrovaBench {

// These names must match the branches of the constructor, which throws for anything else. The list
// is built on the first call and the reference stays valid afterwards.
const std::vector<std::string>& AlgorithmSetup::knownNames()
{
    static const std::vector<std::string> names = {"onedollar", "rubine", "tavel", "procrustes"};
    return names;
}

AlgorithmSetup::AlgorithmSetup(const std::string& name, const Tuning& tuning)
    : name(name), tuning(tuning)
{
    const double rubineFilter = tuning.rubineFilter;
    if (name == "onedollar") {
        kind = Strova::Recognizer::ONE_DOLLAR;
        auto resample = std::make_unique<Strova::ResamplePreProcessor>();
        resample->setNumberOfPoints(64);
        auto scale = std::make_unique<Strova::ScalePreProcessor>();
        scale->setSquareSize(250.0);
        // Push order matters, because makeChain() adds the preprocessors in the order of this
        // vector.
        preprocessors.push_back(std::move(resample));
        preprocessors.push_back(std::make_unique<Strova::RotateToZeroPreProcessor>());
        preprocessors.push_back(std::move(scale));
        preprocessors.push_back(std::make_unique<Strova::TranslateToOriginPreProcessor>());
        // The description is written by hand, so it has to change together with the numbers and
        // steps above.
        chainDescription = "resample 64, rotate to zero, scale 250, translate to origin";
    } else if (name == "rubine") {
        kind = Strova::Recognizer::RUBINE;
        // An offset of 0 still installs a filter; only a negative value leaves the chain out. With
        // 3.0 the description becomes "filter 3, 3 only".
        if (rubineFilter >= 0.0) {
            auto filter = std::make_unique<Strova::FilterPreProcessor>();
            filter->setXOffset(rubineFilter);
            filter->setYOffset(rubineFilter);
            preprocessors.push_back(std::move(filter));
            std::ostringstream text;
            text << "filter " << rubineFilter << ", " << rubineFilter << " only";
            chainDescription = text.str();
        } else {
            chainDescription = "none (features of the raw drawing)";
        }
    } else if (name == "tavel") {
        kind = Strova::Recognizer::TAVEL;
        auto filter = std::make_unique<Strova::FilterPreProcessor>();
        filter->setXOffset(3.0);
        filter->setYOffset(3.0);
        auto resample = std::make_unique<Strova::ResamplePreProcessor>();
        resample->setNumberOfPoints(64);
        preprocessors.push_back(std::move(filter));
        preprocessors.push_back(std::move(resample));
        chainDescription = "filter 3, 3, resample 64 (the game's chain)";
    } else if (name == "procrustes") {
        kind = Strova::Recognizer::PROCRUSTES;
        // A throwaway instance is built only to read back the settings in force, so the
        // description shows the real defaults wherever the tuning left them alone. makeAlgorithm()
        // depends on kind and tuning, so kind has to be assigned first; it also makes the cast
        // valid.
        const std::unique_ptr<Strova::Algorithm> probe = makeAlgorithm();
        const auto& made = static_cast<const Strova::ProcrustesAlgorithm&>(*probe);
        std::ostringstream text;
        if (tuning.procrustesFilter >= 0.0) {
            auto filter = std::make_unique<Strova::FilterPreProcessor>();
            filter->setXOffset(tuning.procrustesFilter);
            filter->setYOffset(tuning.procrustesFilter);
            preprocessors.push_back(std::move(filter));
            text << "filter " << tuning.procrustesFilter << ", " << tuning.procrustesFilter << "; ";
        } else {
            text << "none; ";
        }
        text << "the algorithm resamples to " << made.getNumberOfPoints()
             << " points, turns at most " << made.getAngleBound() << " degrees, direction weight "
             << made.getDirectionWeight();
        chainDescription = text.str();
    } else {
        throw std::invalid_argument("unknown algorithm: " + name);
    }
    // With no preprocessors, chain stays null, and callers test for that before processing.
    if (!preprocessors.empty())
        chain.reset(makeChain());
}

// The caller takes ownership of the returned chain, but not of the preprocessors in it.
Strova::PreProcessorChain* AlgorithmSetup::makeChain() const
{
    if (preprocessors.empty())
        return nullptr;
    Strova::PreProcessorChain* made = new Strova::PreProcessorChain();
    for (const std::unique_ptr<Strova::PreProcessor>& preprocessor : preprocessors)
        made->add(preprocessor.get());
    return made;
}

// Each call returns an untrained instance, so repeated runs share no training. Only the Procrustes
// branch applies tuning.
std::unique_ptr<Strova::Algorithm> AlgorithmSetup::makeAlgorithm() const
{
    switch (kind) {
    case Strova::Recognizer::ONE_DOLLAR:
        return std::make_unique<Strova::OneDollarAlgorithm>();
    case Strova::Recognizer::RUBINE:
        return std::make_unique<Strova::RubineAlgorithm>();
    case Strova::Recognizer::TAVEL:
        return std::make_unique<Strova::TavelAlgorithm>();
    case Strova::Recognizer::PROCRUSTES: {
        auto made = std::make_unique<Strova::ProcrustesAlgorithm>();
        // Zero points keeps the default, unlike the bound and the weight below, where 0.0 is a
        // real setting and is passed on.
        if (tuning.procrustesPoints > 0)
            made->setNumberOfPoints(tuning.procrustesPoints);
        if (tuning.procrustesBound >= 0.0)
            made->setAngleBound(tuning.procrustesBound);
        if (tuning.procrustesDirections >= 0.0)
            made->setDirectionWeight(tuning.procrustesDirections);
        return made;
    }
    }
    return nullptr;
}

} // namespace StrovaBench
