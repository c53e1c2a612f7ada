#pragma once
#include "ui/WebViewListener.h"

#include <functional>
#include <string>
#include <vector>

namespace Lumbra {

class WebPageUI;

// The callback table: what each name a page calls does. The editors' names go to the editors,
// most others only lead to another page; what starts, decides or ends play is asked of the game
// flow, the chat's lines go to the HUD and chat.
class PageCallbacks : public WebViewListener {
public:
    // quit ends the game (Exit in the menus).
    PageCallbacks(WebPageUI& pages, std::function<void()> quit);

    void onCallback(WebView* caller, const std::string& name,
                    const std::vector<std::string>& arguments) override;

private:
    using Arguments = std::vector<std::string>;
    struct Callback {
        const char* name;
        void (PageCallbacks::*action)(const Arguments&); // none: shows the page below, if any
        const char* shows = nullptr;
    };
    static const std::vector<Callback>& callbacks();

    void beginSinglePlayer(const Arguments&);
    void openInGameMenu(const Arguments&);
    void backToGame(const Arguments&);
    void startServer(const Arguments&);
    void joinServer(const Arguments&);
    void exitGame(const Arguments&);
    void startLevel(const Arguments& arguments);
    void multiplayerStart(const Arguments&);
    void multiplayerBack(const Arguments&);
    void multiplayerReady(const Arguments& arguments);
    void multiplayerUnready(const Arguments&);
    void joinReady(const Arguments&);
    void joinUnready(const Arguments&);
    void joinConnect(const Arguments& arguments);
    void sendChatMessage(const Arguments& arguments);
    void startTyping(const Arguments&);
    void editorBack(const Arguments&);

    WebPageUI& pages;
    std::function<void()> quit;
};

} // namespace Lumbra
