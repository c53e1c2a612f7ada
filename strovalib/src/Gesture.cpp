/*
 * Keeps a named, ordered list of borrowed example pointers plus a stroke count, which the first
 * added example settles.
 */
#include <Strova/Gesture.h>

#include <algorithm>

namespace Strova {

Gesture::Gesture(const std::string& name)
    : name(name), usedPreProcessorChain(nullptr), numberOfStrokes(undefinedNumberOfStrokes)
{}

Gesture::Gesture(const Gesture& other) = default;

Gesture& Gesture::operator=(const Gesture& other) = default;

Gesture::~Gesture() = default;

std::string Gesture::getName() const
{
    return name;
}

void Gesture::addExample(Example* example)
{
    if (!example)
        return;
    examples.push_back(example);
    // Later examples do not change the count, whatever their own strokes are.
    if (numberOfStrokes != undefinedNumberOfStrokes)
        return;
    if (example->getStrokes())
        numberOfStrokes = static_cast<int>(example->getStrokes()->size());
    else
        numberOfStrokes = example->getPoints() ? 1 : 0;
}

void Gesture::removeExample(Example* example)
{
    // Removes the first match only and does not delete it.
    ExampleList::iterator found = std::find(examples.begin(), examples.end(), example);
    if (found != examples.end())
        examples.erase(found);
}

void Gesture::removeAllExamples()
{
    // The examples are not deleted and the stroke count stays as it was.
    examples.clear();
}

} // namespace Strova
