/*
 * Assembles the preprocessor chain that goes with each algorithm kind and gives the kinds
 * printable names. The preprocessors are members shared by the chains made here, so a TestChains
 * object must outlive every recognizer that uses one of its chains.
 */
#include "TestChains.h"

namespace StrovaTest {

TestChains::TestChains()
{
    resample.setNumberOfPoints(64);
    scale.setSquareSize(250.0);
    filter.setXOffset(3.0);
    filter.setYOffset(3.0);
}

Strova::PreProcessorChain* TestChains::make(Strova::Recognizer::ALGORITHM kind) const
{
    // The chain keeps pointers; the preprocessors themselves do not change.
    auto* self = const_cast<TestChains*>(this);
    Strova::PreProcessorChain* chain = nullptr;
    switch (kind) {
    case Strova::Recognizer::ONE_DOLLAR:
        chain = new Strova::PreProcessorChain();
        chain->add(&self->resample);
        chain->add(&self->rotate);
        chain->add(&self->scale);
        chain->add(&self->translate);
        break;
    case Strova::Recognizer::TAVEL:
        chain = new Strova::PreProcessorChain();
        chain->add(&self->filter);
        chain->add(&self->resample);
        break;
    // Rubine and Procrustes end here and get null, as does a value outside the enumeration.
    default:
        break;
    }
    return chain;
}

std::string TestChains::name(Strova::Recognizer::ALGORITHM kind)
{
    switch (kind) {
    case Strova::Recognizer::ONE_DOLLAR:
        return "OneDollar";
    case Strova::Recognizer::RUBINE:
        return "Rubine";
    case Strova::Recognizer::TAVEL:
        return "Tavel";
    case Strova::Recognizer::PROCRUSTES:
        return "Procrustes";
    }
    // Reached only by a value that is none of the four kinds.
    return "Unknown";
}

} // namespace StrovaTest
