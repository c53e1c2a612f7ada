/*
 * Runs preprocessing steps in the order they were added, first over a whole gesture and then over
 * each of its examples, holding the steps by pointer without ever deleting them.
 */
#include <Strova/PreProcessorChain.h>

#include <Strova/Gesture.h>
#include <Strova/PreProcessor.h>

namespace Strova {

PreProcessorChain::PreProcessorChain() = default;

PreProcessorChain::PreProcessorChain(const PreProcessorChain& other) = default;

PreProcessorChain& PreProcessorChain::operator=(const PreProcessorChain& other) = default;

PreProcessorChain::~PreProcessorChain() = default;

void PreProcessorChain::add(PreProcessor* preprocessor)
{
    // Null is dropped here, which lets the loops below call through each pointer unchecked.
    if (preprocessor)
        preprocessors.push_back(preprocessor);
}

void PreProcessorChain::process(Gesture* gesture)
{
    if (!gesture)
        return;
    for (PreProcessor* preprocessor : preprocessors)
        preprocessor->process(gesture);
    // Starts only after every step has seen the whole gesture; the overload skips null examples.
    for (GestureExample<Point2D>* example : *gesture)
        process(example);
    gesture->setUsedPreProcessorChain(this);
}

void PreProcessorChain::process(GestureExample<Point2D>* example)
{
    if (!example)
        return;
    for (PreProcessor* preprocessor : preprocessors)
        preprocessor->process(example);
}

bool PreProcessorChain::contains(const std::string& type) const
{
    for (const PreProcessor* preprocessor : preprocessors)
        if (preprocessor->getType() == type)
            return true;
    return false;
}

} // namespace Strova
