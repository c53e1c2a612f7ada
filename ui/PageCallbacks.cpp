/*
 * Dispatches the calls that web pages make by name. Each call is first offered to the editors, if
 * there are any; what they decline is looked up in a static table whose rows lead to a member
 * function or straight to another page. The member functions pass the request on to the level
 * flow, the HUD or the page input, and switch pages where the menu needs it. The flow is fetched
 * anew on each call and may be null, in which case the page switches still happen.
 */
#include "ui/PageCallbacks.h"

#include "ui/EditorPages.h"
#include "ui/HudAndChat.h"
#include "ui/LevelFlow.h"
#include "ui/PageInput.h"
#include "ui/WebPageUI.h"

#include <utility>

namespace Lumbra {

PageCallbacks::PageCallbacks(WebPageUI& pages, std::function<void()> quit)
    : pages(pages), quit(std::move(quit))
{}

// Built on the first call and shared by all instances. Rows that name no page get a null shows
// from the member's default, which onCallback() tests before using it.
const std::vector<PageCallbacks::Callback>& PageCallbacks::callbacks()
{
    // Compared in this order; the first equal name acts. Most only show another page.
    static const std::vector<Callback> table = {
        {"begin_singlePlayer", &PageCallbacks::beginSinglePlayer},
        {"begin_saveGame", nullptr},
        {"begin_loadGame", nullptr},
        {"begin_editor", nullptr, "menuEditor"},
        {"begin_options", nullptr, "startOptions"},
        {"menu_openStart", &PageCallbacks::openInGameMenu},
        {"single_back", nullptr, "start"},
        {"menu_startServer", &PageCallbacks::startServer},
        {"menu_joinServer", &PageCallbacks::joinServer},
        {"menu_closeEditor", nullptr, "game"},
        {"menu_exit", &PageCallbacks::exitGame},
        {"startLevel", &PageCallbacks::startLevel},
        {"menuAfterGameOver", nullptr, "start"},
        {"begin_backToGame", &PageCallbacks::backToGame},
        {"multiplayer_start", &PageCallbacks::multiplayerStart},
        {"multiplayer_back", &PageCallbacks::multiplayerBack},
        {"multiplayer_ready", &PageCallbacks::multiplayerReady},
        {"multiplayer_unready", &PageCallbacks::multiplayerUnready},
        {"joinmultiplayer_back", nullptr, "start"},
        {"joinmultiplayer_ready", &PageCallbacks::joinReady},
        {"joinmultiplayer_unready", &PageCallbacks::joinUnready},
        {"joinmultiplayer_joinServer", &PageCallbacks::joinConnect},
        {"sendChatMessage", &PageCallbacks::sendChatMessage},
        {"isTyping", &PageCallbacks::startTyping},
        {"editor_back", &PageCallbacks::editorBack},
        {"open_backToEditor", nullptr, "menuEditor"},
    };
    return table;
}

void PageCallbacks::onCallback(WebView*, const std::string& name, const Arguments& arguments)
{
    // The editors come first, so a name they handle does not reach the table even if it has a row
    // there.
    if (EditorPages* editors = pages.getEditors())
        if (editors->handle(name, arguments))
            return;
    // A name without a row runs through the loop and is ignored.
    for (const Callback& callback : callbacks())
        if (name == callback.name) {
            // The action wins when a row has one; begin_options, for example, has none and ends in
            // showView("startOptions").
            if (callback.action)
                (this->*callback.action)(arguments);
            else if (callback.shows)
                pages.showView(callback.shows);
            return;
        }
}

// --- Menus -------------------------------------------------------------------------------------

void PageCallbacks::beginSinglePlayer(const Arguments&)
{
    // Filled each time it opens; the page lists each name once.
    pages.fillLevelList("startSinglePlayer");
    pages.showView("startSinglePlayer");
}

void PageCallbacks::exitGame(const Arguments&)
{
    // The loop ends after this frame.
    if (quit)
        quit();
}

void PageCallbacks::editorBack(const Arguments&)
{
    // With a game started, the way out of the editor is startBack, the same page the in-game menu
    // opens; otherwise it is start.
    pages.showView(pages.isGameStarted() ? "startBack" : "start");
}

// --- Play: asked of the game flow --------------------------------------------------------------

void PageCallbacks::startLevel(const Arguments& arguments)
{
    // A call may come without arguments, and arguments[0] on an empty vector is undefined, so such
    // a call is dropped.
    if (LevelFlow* flow = pages.getFlow(); flow && !arguments.empty())
        flow->startLevel(arguments[0]);
}

void PageCallbacks::openInGameMenu(const Arguments&)
{
    pages.showView("startBack");
    // Undone by backToGame(), which clears the flag after asking for the game page.
    if (LevelFlow* flow = pages.getFlow())
        flow->setMenuOpen(true);
}

void PageCallbacks::backToGame(const Arguments&)
{
    pages.showView("game");
    if (LevelFlow* flow = pages.getFlow())
        flow->setMenuOpen(false);
}

void PageCallbacks::startServer(const Arguments&)
{
    if (LevelFlow* flow = pages.getFlow())
        flow->openHostLobby();
    pages.showView("startCreateMultiPlayer");
}

void PageCallbacks::joinServer(const Arguments&)
{
    if (LevelFlow* flow = pages.getFlow())
        flow->openJoinLobby();
    pages.showView("startJoinMultiPlayer");
}

void PageCallbacks::multiplayerStart(const Arguments&)
{
    // No page is shown from here; what follows is left to the flow.
    if (LevelFlow* flow = pages.getFlow())
        flow->startHostedGame();
}

void PageCallbacks::multiplayerBack(const Arguments&)
{
    if (LevelFlow* flow = pages.getFlow())
        flow->leaveHostLobby();
    pages.showView("start");
}

void PageCallbacks::multiplayerReady(const Arguments& arguments)
{
    if (LevelFlow* flow = pages.getFlow(); flow && !arguments.empty())
        flow->hostReady(arguments[0]);
}

void PageCallbacks::multiplayerUnready(const Arguments&)
{
    if (LevelFlow* flow = pages.getFlow())
        flow->hostUnready();
}

void PageCallbacks::joinReady(const Arguments&)
{
    if (LevelFlow* flow = pages.getFlow())
        flow->joinerReady();
}

void PageCallbacks::joinUnready(const Arguments&)
{
    if (LevelFlow* flow = pages.getFlow())
        flow->joinerUnready();
}

void PageCallbacks::joinConnect(const Arguments& arguments)
{
    if (LevelFlow* flow = pages.getFlow(); flow && !arguments.empty())
        flow->connect(arguments[0]);
}

// --- Chat --------------------------------------------------------------------------------------

void PageCallbacks::sendChatMessage(const Arguments& arguments)
{
    if (arguments.empty())
        return;
    pages.getHud().sendChat(arguments[0]);
    // Gives back the keys that startTyping() or the chat key took; does nothing if no typing was
    // under way.
    pages.getInput().resumeKeys();
}

void PageCallbacks::startTyping(const Arguments&)
{
    pages.getInput().suspendKeys();
}

} // namespace Lumbra
