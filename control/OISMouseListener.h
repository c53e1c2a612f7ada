/*
 * Adds OIS mouse callbacks to the self-registering listener; the do-nothing defaults let a
 * subclass such as FreeMoveComponent override mousePressed alone.
 */
#pragma once
#include "control/IMouseListener.h"

#include <OIS.h>

namespace Lumbra {

class OISMouseListener : public IMouseListener {
public:
    ~OISMouseListener() override = default;
    virtual bool mouseMoved(const OIS::MouseEvent&) { return true; }
    virtual bool mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) { return true; }
    virtual bool mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) { return true; }
};

} // namespace Lumbra
