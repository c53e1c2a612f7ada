/*
 * Matches algorithm names to the recognizer's enumeration and puts the steps that prepare a stroke
 * in front of a recognizer. The step objects are members tuned once in the constructor; applyTo
 * links them by pointer into a new chain, so recognizers set up from one instance share the same
 * steps.
 */
#include "gestures/GestureRecognizerSetup.h"

#include <Strova/PreProcessorChain.h>

namespace Lumbra {

const std::vector<Strova::Recognizer::ALGORITHM>& GestureRecognizerSetup::algorithms()
{
    // The statistical recognizer is left out: it writes files and prints a line per score.
    static const std::vector<Strova::Recognizer::ALGORITHM> known = {
        Strova::Recognizer::TAVEL, Strova::Recognizer::PROCRUSTES, Strova::Recognizer::ONE_DOLLAR};
    return known;
}

bool GestureRecognizerSetup::algorithmFromName(const std::string& name,
                                               Strova::Recognizer::ALGORITHM& kind)
{
    // The search runs over algorithms(), so "RUBINE" is refused although nameOf can spell it. On
    // false, kind keeps the value the caller gave it.
    for (Strova::Recognizer::ALGORITHM known : algorithms()) {
        if (nameOf(known) == name) {
            kind = known;
            return true;
        }
    }
    return false;
}

std::string GestureRecognizerSetup::nameOf(Strova::Recognizer::ALGORITHM kind)
{
    switch (kind) {
    case Strova::Recognizer::ONE_DOLLAR:
        return "ONE_DOLLAR";
    case Strova::Recognizer::RUBINE:
        return "RUBINE";
    case Strova::Recognizer::TAVEL:
        return "TAVEL";
    case Strova::Recognizer::PROCRUSTES:
        return "PROCRUSTES";
    }
    return "";
}

GestureRecognizerSetup::GestureRecognizerSetup()
{
    // Mouse events closer than 3 pixels to the last kept one are hand tremor.
    filter.setXOffset(3.0);
    filter.setYOffset(3.0);
    resample.setNumberOfPoints(64);
    scale.setSquareSize(250.0);
}

void GestureRecognizerSetup::applyTo(Strova::Recognizer& recognizer,
                                     Strova::Recognizer::ALGORITHM kind)
{
    // Not deleted here, because the recognizer goes on holding the chain.
    auto* chain = new Strova::PreProcessorChain();
    chain->add(&filter);
    switch (kind) {
    case Strova::Recognizer::PROCRUSTES:
        // It resamples to its own count.
        break;
    // The order counts: turning a stroke changes its bounding box, so scaling has to follow the
    // rotation.
    case Strova::Recognizer::ONE_DOLLAR:
        chain->add(&resample);
        chain->add(&rotate);
        chain->add(&scale);
        chain->add(&translate);
        break;
    default:
        chain->add(&resample);
        break;
    }
    recognizer.setAlgorithm(kind);
    recognizer.setPreProcessorChain(chain);
}

} // namespace Lumbra
