/*
 * Holds the type text and the source pointer that dispatchers work with.
 */
#include "core/Event.h"

#include <utility>

namespace Lumbra {

Event::Event(std::string type) : type(std::move(type)) {}

Event::~Event() = default;

Event* Event::clone() const
{
    // The caller owns the copy, whose source stays null until set.
    return new Event(type);
}

std::string Event::getType() const
{
    return type;
}

EventDispatcher* Event::getSource() const
{
    return source;
}

void Event::setSource(EventDispatcher* source)
{
    this->source = source;
}

} // namespace Lumbra
