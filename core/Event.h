#pragma once

#include <string>

namespace Lumbra {

class EventDispatcher;

// Base of everything raised on an EventDispatcher; the type text selects the listeners.
// Who deletes an event is decided by the dispatcher it is raised on (see EventDispatcher.h).
class Event {
public:
    explicit Event(std::string type);
    virtual ~Event();

    // A plain Event of the same type: payload and source are not carried over.
    virtual Event* clone() const;

    std::string getType() const;
    EventDispatcher* getSource() const;
    void setSource(EventDispatcher* source);

private:
    friend class EventDispatcher; // reads type without copying it on every raise

    std::string type;
    EventDispatcher* source = nullptr;
};

} // namespace Lumbra
