#include "ui/PageInput.h"

#include "control/InputActions.h"
#include "control/OISControllerManagerImp.h"
#include "ui/EditorPages.h"
#include "ui/WebPageUI.h"
#include "ui/WebView.h"

#include <OIS.h>

namespace Lumbra {

PageInput::PageInput(WebPageUI& pages) : pages(pages), hook(this) {}

PageInput::~PageInput()
{
    resumeKeys();
}

void PageInput::suspendKeys()
{
    typing = true;
    if (OISControllerManagerImp* imp = OISControllerManagerImp::current())
        imp->setKeyboardBlocked(true);
}

void PageInput::resumeKeys()
{
    if (!typing)
        return;
    typing = false;
    if (OISControllerManagerImp* imp = OISControllerManagerImp::current())
        imp->setKeyboardBlocked(false);
}

void PageInput::pageShown(const std::string& name)
{
    if (typing && name != "game")
        resumeKeys();
    const bool editing = name == "entityEditor" || name == "levelEditor";
    if (OISControllerManagerImp* imp = OISControllerManagerImp::current())
        imp->setKeyboardBlocked(typing || editing);
}

// --- Mouse -------------------------------------------------------------------------------------

bool PageInput::mouseMoved(const OIS::MouseEvent& e)
{
    if (!pages.getCurrentView())
        return true;
    if (e.state.Z.rel != 0)
        pages.getCurrentView()->injectMouseWheel(e.state.Z.rel / 40);
    else
        movePointer(e.state.X.abs, e.state.Y.abs);
    return true;
}

// OIS reports a move only after the buttons of the same batch of events: a click made right
// after moving must land where the pointer is now, not where the last move left it.
void PageInput::catchUpPointer(const OIS::MouseEvent& e)
{
    if (e.state.X.abs != pointerX || e.state.Y.abs != pointerY)
        movePointer(e.state.X.abs, e.state.Y.abs);
}

void PageInput::movePointer(int x, int y)
{
    pointerX = x;
    pointerY = y;
    pages.getCurrentView()->injectMouseMove(x, y);
}

bool PageInput::mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID id)
{
    if (pages.getCurrentView() && id == OIS::MB_Left) {
        catchUpPointer(e);
        pages.getCurrentView()->injectMouseDown(WebView::LEFT);
    }
    return true;
}

bool PageInput::mouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID id)
{
    if (pages.getCurrentView() && id == OIS::MB_Left) {
        catchUpPointer(e);
        pages.getCurrentView()->injectMouseUp(WebView::LEFT);
        if (EditorPages* editors = pages.getEditors())
            editors->mouseReleased(pointerX, pointerY);
    }
    return true;
}

// --- Keys --------------------------------------------------------------------------------------

bool PageInput::keyPressed(const OIS::KeyEvent&)
{
    return true;
}

bool PageInput::keyReleased(const OIS::KeyEvent& e)
{
    WebView* current = pages.getCurrentView();
    switch (InputActions::current().forKey(e.key)) {
    case InputActions::Action::HidePages:
        pages.showView("empty");
        break;
    case InputActions::Action::StartPage:
        pages.showView("start");
        break;
    case InputActions::Action::PageZoomIn:
        if (current)
            current->zoomIn();
        break;
    case InputActions::Action::PageZoomOut:
        if (current)
            current->zoomOut();
        break;
    case InputActions::Action::Chat:
        // A text field with focus gets its key; the chat opens only on the game's own page,
        // where it can also be sent or left again.
        if (pages.getCurrentViewName() != "game" || (current && current->hasTextFocus()))
            break;
        pages.runScript("game", "enableSend()");
        pages.runScript("game", "window.frames['frameChatMessage'].setFocus();");
        pages.runScript("game", "window.frames['frameChatMessage'].yPressed();");
        suspendKeys();
        break;
    default:
        break;
    }
    return true;
}

void PageInput::receiveKeyMessage(const KeyMessage& key)
{
    if (WebView* current = pages.getCurrentView())
        current->injectKeyboardEvent(key);
    // The menu key (Escape) leaves the chat without sending: the page closes its field, the game
    // gets its keys.
    if (typing && key.kind == KeyMessage::KEY_DOWN &&
        InputActions::current().forKey(static_cast<OIS::KeyCode>(key.keyCode)) ==
            InputActions::Action::Menu) {
        pages.runScript("game", "disableSend()");
        resumeKeys();
    }
}

} // namespace Lumbra
