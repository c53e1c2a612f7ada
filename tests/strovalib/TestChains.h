#ifndef STROVA_TESTS_TESTCHAINS_H
#define STROVA_TESTS_TESTCHAINS_H

#include <Strova/FilterPreProcessor.h>
#include <Strova/PreProcessorChain.h>
#include <Strova/Recognizer.h>
#include <Strova/ResamplePreProcessor.h>
#include <Strova/RotateToZeroPreProcessor.h>
#include <Strova/ScalePreProcessor.h>
#include <Strova/TranslateToOriginPreProcessor.h>

#include <string>

namespace StrovaTest {

// The preprocessors each algorithm is measured with: one-dollar with resample
// 64, rotate to zero, scale 250, translate to origin; Rubine on the drawing
// itself; the angle sequence with the game's filter 3, 3 and resample 64; the
// closed-form matcher on the drawing itself (it resamples on its own).
class TestChains {
public:
    TestChains();
    TestChains(const TestChains&) = delete;
    TestChains& operator=(const TestChains&) = delete;

    // A new chain for a recognizer to own; null for none.
    Strova::PreProcessorChain* make(Strova::Recognizer::ALGORITHM kind) const;
    static std::string name(Strova::Recognizer::ALGORITHM kind);

private:
    Strova::ResamplePreProcessor resample;
    Strova::RotateToZeroPreProcessor rotate;
    Strova::ScalePreProcessor scale;
    Strova::TranslateToOriginPreProcessor translate;
    Strova::FilterPreProcessor filter;
};

} // namespace StrovaTest

#endif
