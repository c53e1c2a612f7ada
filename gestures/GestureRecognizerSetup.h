#pragma once
#include <Strova/FilterPreProcessor.h>
#include <Strova/Recognizer.h>
#include <Strova/ResamplePreProcessor.h>
#include <Strova/RotateToZeroPreProcessor.h>
#include <Strova/ScalePreProcessor.h>
#include <Strova/TranslateToOriginPreProcessor.h>

#include <string>
#include <vector>

namespace Lumbra {

// The recognizer as the game uses it: an algorithm chosen by name and the chain of steps in
// front of it. Shared by the gesture capture and the benchmark that measures the game's
// gestures, so that both see the same thing.
class GestureRecognizerSetup {
public:
    // The algorithm the game uses when none is chosen: the angle sequence.
    static const Strova::Recognizer::ALGORITHM defaultAlgorithm = Strova::Recognizer::TAVEL;

    // "TAVEL", "PROCRUSTES" or "ONE_DOLLAR", as the enumeration spells them; false for others.
    static bool algorithmFromName(const std::string& name, Strova::Recognizer::ALGORITHM& kind);
    static std::string nameOf(Strova::Recognizer::ALGORITHM kind);
    static const std::vector<Strova::Recognizer::ALGORITHM>& algorithms();

    GestureRecognizerSetup();
    GestureRecognizerSetup(const GestureRecognizerSetup&) = delete;
    GestureRecognizerSetup& operator=(const GestureRecognizerSetup&) = delete;

    // Selects the algorithm and gives the recognizer a new chain over this setup's steps: the
    // setup must outlive the recognizer, which keeps even the chains it retires.
    void applyTo(Strova::Recognizer& recognizer, Strova::Recognizer::ALGORITHM kind);

private:
    Strova::FilterPreProcessor filter;
    Strova::ResamplePreProcessor resample;
    Strova::RotateToZeroPreProcessor rotate;
    Strova::ScalePreProcessor scale;
    Strova::TranslateToOriginPreProcessor translate;
};

} // namespace Lumbra
