/*
 * Adds OIS key callbacks to the self-registering listener, with do-nothing defaults for subclasses
 * to override.
 */
#pragma once
#include "control/IKeyListener.h"

#include <OIS.h>

namespace Lumbra {

class OISKeyListener : public IKeyListener {
public:
    ~OISKeyListener() override = default;
    virtual bool keyPressed(const OIS::KeyEvent&) { return true; }
    virtual bool keyReleased(const OIS::KeyEvent&) { return true; }
};

} // namespace Lumbra
