/*
 * Holds a fixed table of the game's pages and sets up a view for each of them.
 * GamePages::registerAll goes through the table once, in order: it creates the view, loads its
 * file, registers the callbacks and applies the transparency calls. The view names are shared with
 * other code: EditorPages shows "entityEditor", "levelEditor" and "menuEditor" by these names, so
 * a rename has to be made in both places.
 */
#include "ui/GamePages.h"

#include "ui/WebPageUI.h"

#include <string>
#include <vector>

namespace Lumbra {

namespace {

struct Page {
    const char* view;
    const char* file;
    // Names registered for this view alone, so one used by several pages is listed with each. An
    // editor name also needs its branch in EditorPages::handle.
    std::vector<const char*> callbacks;
    int extraTransparent; // makeTransparent calls after the callbacks
};

const std::vector<Page>& pages()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Page> table = {
        {"start",
         "beginmenu.html",
         {"begin_singlePlayer", "menu_startServer", "menu_joinServer", "begin_saveGame",
          "begin_loadGame", "begin_editor", "begin_options", "menu_exit"},
         1},
        {"startBack",
         "beginmenuBack.html",
         {"begin_backToGame", "begin_saveGame", "begin_loadGame", "begin_editor", "begin_options",
          "menu_exit"},
         2},
        {"game",
         "game.html",
         {"menu_openStart", "menu_startServer", "menu_joinServer", "menu_openEditor",
          "menu_closeEditor", "menu_exit", "sendChatMessage", "menuAfterGameOver", "isTyping"},
         0},
        {"wait", "startWaiting.html", {}, 0},
        {"startCreateMultiPlayer",
         "startCreateMultiPlayer.html",
         {"multiplayer_start", "multiplayer_back", "multiplayer_ready", "multiplayer_unready",
          "sendChatMessage", "isTyping"},
         1},
        {"startJoinMultiPlayer",
         "startJoinMultiPlayer.html",
         {"joinmultiplayer_back", "joinmultiplayer_ready", "joinmultiplayer_unready",
          "joinmultiplayer_joinServer", "sendChatMessage", "isTyping"},
         1},
        {"servers",
         "servers.html",
         {"menu_openStart", "menu_startServer", "menu_joinServer", "menu_openEditor",
          "menu_closeEditor", "menu_exit", "joinServer"},
         0},
        {"editor",
         "editor.html",
         {"menu_openStart", "menu_startServer", "menu_joinServer", "menu_closeEditor", "menu_exit",
          "open_entityEditor", "open_editCurrentLevel", "editor_back"},
         0},
        {"entityEditor",
         "entityEditor.html",
         {"menu_openStart", "menu_startServer", "menu_joinServer", "menu_closeEditor", "menu_exit",
          "entityEditor_back", "loadEntityFromFile", "newPick", "saveEntity", "reloadEntity",
          "createTemplate", "saveEntityAsk", "reloadEntityAsk"},
         0},
        {"levelEditor",
         "currentLevelEditor.html",
         {"menu_openStart", "menu_startServer", "menu_joinServer", "menu_closeEditor", "menu_exit",
          "loadLevelBlock", "reloadLevel", "open_backToEditor", "loadCurrentLevel", "loadLevel",
          "saveEntity", "saveLevelBlock", "pickBlock", "saveEntityAsk"},
         0},
        {"menuEditor",
         "editorBeginmenu.html",
         {"begin_entityEditor", "begin_levelEditor", "editor_back"},
         1},
        {"startSinglePlayer", "startSinglePlayer.html", {"startLevel", "single_back"}, 1},
        {"startOptions", "startOptions.html", {"editor_back"}, 1},
    };
    return table;
}

} // namespace

void GamePages::registerAll(WebPageUI& ui)
{
    for (const Page& page : pages()) {
        // The view has to exist before the calls below can refer to it by name. An empty callback
        // list or a count of 0, as for "wait", just skips its loop.
        ui.createView(page.view);
        ui.loadPage(page.view, page.file);
        for (const char* callback : page.callbacks)
            ui.registerCallback(page.view, callback);
        for (int i = 0; i < page.extraTransparent; ++i)
            ui.makeTransparent(page.view);
        // Compared as a std::string, since == on two char pointers would compare addresses.
        // "start" is first in the table, so the menu is shown before the other pages are set up.
        if (std::string(page.view) == "start")
            ui.showView("start");
    }
}

} // namespace Lumbra
