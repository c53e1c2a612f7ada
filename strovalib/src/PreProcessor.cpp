/*
 * Keeps a type string and gives both process overloads empty bodies, so this class itself changes
 * neither gestures nor examples.
 */
#include <Strova/PreProcessor.h>

namespace Strova {

PreProcessor::PreProcessor(const std::string& type) : type(type) {}

PreProcessor::PreProcessor(const PreProcessor& other) = default;

PreProcessor& PreProcessor::operator=(const PreProcessor& other) = default;

PreProcessor::~PreProcessor() = default;

void PreProcessor::process(Gesture*) {}

void PreProcessor::process(GestureExample<Point2D>*) {}

} // namespace Strova
