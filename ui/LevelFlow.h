#pragma once

#include <string>

namespace Lumbra {

// The game flow as the pages reach it: what their buttons start, decide or end in play, the
// lobbies of a two-player game, and the moments of the pages' frame that the loading page waits
// for. The game provides it and answers through the pages' own operations.
class LevelFlow {
public:
    virtual ~LevelFlow() = default;

    // The loading page first; the level is built once that page is on screen.
    virtual void startLevel(const std::string& levelName) = 0;
    // The in-game menu covers the level: no spells are drawn while it is open.
    virtual void setMenuOpen(bool open) = 0;
    // A level was started from the menus and not unloaded since.
    virtual bool isGameStarted() const = 0;
    // Takes the running level down (the editors' "reloadLevel"); a start from the menus builds
    // it again from its file.
    virtual void unloadLevel() = 0;

    // The host's lobby starts its server the first time it opens; leaving it ends that.
    virtual void openHostLobby() = 0;
    virtual void leaveHostLobby() = 0;
    // The joiner's lobby searches for servers each time it opens.
    virtual void openJoinLobby() = 0;
    virtual void connect(const std::string& address) = 0;
    // The host's ready names the level both will play.
    virtual void hostReady(const std::string& levelName) = 0;
    virtual void hostUnready() = 0;
    virtual void joinerReady() = 0;
    virtual void joinerUnready() = 0;
    // Both are ready: the host starts the game on both machines.
    virtual void startHostedGame() = 0;

    // The page's picture went onto the overlay.
    virtual void pageCopied(const std::string& view) = 0;
    // Once a frame, after the current page was copied and the HTML engine ran.
    virtual void pagesUpdated() = 0;
};

} // namespace Lumbra
