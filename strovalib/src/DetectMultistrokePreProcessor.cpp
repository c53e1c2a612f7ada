/*
 * Sets up a named preprocessing step whose two offsets both start at 30.0; copying is memberwise,
 * so a copy takes over the offsets of its source.
 */
#include <Strova/DetectMultistrokePreProcessor.h>

namespace Strova {

DetectMultistrokePreProcessor::DetectMultistrokePreProcessor()
    : PreProcessor("DetectMultistrokePreProcessor"), xOffset(30.0), yOffset(30.0)
{}

DetectMultistrokePreProcessor::DetectMultistrokePreProcessor(
    const DetectMultistrokePreProcessor& other) = default;

DetectMultistrokePreProcessor&
DetectMultistrokePreProcessor::operator=(const DetectMultistrokePreProcessor& other) = default;

DetectMultistrokePreProcessor::~DetectMultistrokePreProcessor() = default;

} // namespace Strova
