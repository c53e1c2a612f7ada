#pragma once

#include "core/EventDispatcher.h"

namespace LumbraTest {

// Owns what is raised on it, as game objects and components do.
class DeletingDispatcher : public Lumbra::EventDispatcher {
public:
    DeletingDispatcher() { setDeleteAfterRaise(true); }
};

} // namespace LumbraTest
