#pragma once
#include <string>

namespace Lumbra {

class Character;
class Event;
class PageViews;

// The game page's head-up display and its chat: the player's mana, health and lives as they
// change, and the chat lines typed here or arriving from the other player.
class HudAndChat {
public:
    explicit HudAndChat(PageViews& views);
    ~HudAndChat();
    HudAndChat(const HudAndChat&) = delete;
    HudAndChat& operator=(const HudAndChat&) = delete;

    // Writes the player's bars and lives on the current page and follows their changes for as
    // long as the player lives, which must end before the HUD's.
    void followPlayer(Character& player);
    void writeManaAndHealth(const Character& player);
    // A line typed here: shown here and sent to the other player.
    void sendChat(const std::string& line);

private:
    void healthChanged(Event* e);
    void manaChanged(Event* e);
    void livesChanged(Event* e);
    void chatReceived(Event* e);
    void remoteChatReceived(Event* e);

    PageViews& views;
};

} // namespace Lumbra
