/*
 * Doubles the examples of a gesture with fewer than two strokes by adding a point-reversed copy of
 * each, so a drawing can match in either direction.
 */
#include <Strova/DirectionIndependencePreProcessor.h>

#include <Strova/Gesture.h>
#include <Strova/ToolKit.h>

#include <cstddef>
#include <vector>

namespace Strova {

DirectionIndependencePreProcessor::DirectionIndependencePreProcessor()
    : PreProcessor("DirectionIndependencePreProcessor")
{}

DirectionIndependencePreProcessor::DirectionIndependencePreProcessor(
    const DirectionIndependencePreProcessor& other) = default;

DirectionIndependencePreProcessor& DirectionIndependencePreProcessor::operator=(
    const DirectionIndependencePreProcessor& other) = default;

DirectionIndependencePreProcessor::~DirectionIndependencePreProcessor() = default;

void DirectionIndependencePreProcessor::process(Gesture* gesture)
{
    if (!gesture || gesture->getNumberOfStrokes() >= 2)
        return;
    // The copies are gathered first, because adding to the gesture inside the loop would change
    // the list being walked. Three examples become six, with the copies at 3 to 5 in the same
    // order.
    std::vector<Gesture::Example*> reversed;
    reversed.reserve(static_cast<std::size_t>(gesture->getExampleCount()));
    for (const Gesture::Example* example : *gesture) {
        Gesture::Example* copy = new Gesture::Example();
        // An example without points still gets an empty copy.
        if (example->getPoints())
            copy->setPoints(
                new Gesture::Example::PointList(ToolKit::reverse(*example->getPoints())));
        reversed.push_back(copy);
    }
    for (Gesture::Example* copy : reversed)
        gesture->addExample(copy);
}

} // namespace Strova
