/*
 * Turns character and network events into script calls on the web page in view. followPlayer()
 * subscribes to the player's events and writes the starting values; after that the handlers take
 * the new value from the event itself and do not read the player. Chat typed here and chat from
 * the network meet in chatReceived(), so both are displayed the same way. Events arrive as base
 * pointers, which two file-local helpers unpack.
 */
#include "ui/HudAndChat.h"

#include "base/Log.h"
#include "core/Character.h"
#include "core/CharacterChangedEvent.h"
#include "core/NetworkEvent.h"
#include "network/NetworkManager.h"
#include "ui/PageViews.h"
#include "ui/ScriptText.h"

namespace Lumbra {

namespace {

double eventValue(Event* e)
{
    // An event of another type, or a null pointer, makes the cast yield null and the value 0.
    auto* change = dynamic_cast<CharacterChangedEvent*>(e);
    return change ? change->getValue() : 0.0;
}

std::string eventMessage(Event* e)
{
    auto* message = dynamic_cast<NetworkEvent*>(e);
    return message ? message->getMessage() : std::string();
}

} // namespace

HudAndChat::HudAndChat(PageViews& views) : views(views)
{
    // The network manager may not exist; chat typed here is still shown without it.
    if (NetworkManager* net = NetworkManager::getSingletonPtr())
        net->addEventListener(NetworkEvent::CHAT, this, &HudAndChat::remoteChatReceived);
}

HudAndChat::~HudAndChat()
{
    if (NetworkManager* net = NetworkManager::getSingletonPtr())
        net->removeEventListenersOf(this);
}

void HudAndChat::followPlayer(Character& player)
{
    player.addEventListener(CharacterChangedEvent::HEALTH_CHANGED, this,
                            &HudAndChat::healthChanged);
    player.addEventListener(CharacterChangedEvent::MANA_CHANGED, this, &HudAndChat::manaChanged);
    player.addEventListener(CharacterChangedEvent::LIFE_LOST, this, &HudAndChat::livesChanged);
    player.addEventListener(CharacterChangedEvent::LIFE_CHANGED, this, &HudAndChat::livesChanged);
    // Events only report changes, so without these first writes the bars would stay as the page
    // had them until something changed.
    writeManaAndHealth(player);
    views.runScript(views.getCurrentViewName(), ScriptText::livesScript(player.getLives()));
}

void HudAndChat::writeManaAndHealth(const Character& player)
{
    views.runScript(views.getCurrentViewName(), ScriptText::manaScript(player.getMana()));
    views.runScript(views.getCurrentViewName(), ScriptText::healthScript(player.getHealth()));
}

void HudAndChat::healthChanged(Event* e)
{
    views.runScript(views.getCurrentViewName(), ScriptText::healthScript(eventValue(e)));
}

void HudAndChat::manaChanged(Event* e)
{
    views.runScript(views.getCurrentViewName(), ScriptText::manaScript(eventValue(e)));
}

void HudAndChat::livesChanged(Event* e)
{
    views.runScript(views.getCurrentViewName(), ScriptText::livesScript(eventValue(e)));
}

void HudAndChat::sendChat(const std::string& line)
{
    Log::info() << "chatMessage" << line << std::endl;
    views.runScript("game", "disableSend()");
    views.runScript("game", "scrollToEnd()");
    if (NetworkManager* net = NetworkManager::getSingletonPtr())
        net->sendChat(line);
    // Built on the stack and passed straight to chatReceived(), not to remoteChatReceived(), which
    // would log the line as coming from the other player.
    NetworkEvent local(NetworkEvent::CHAT, line);
    chatReceived(&local);
}

void HudAndChat::remoteChatReceived(Event* e)
{
    // The page shows the line; the console says it came, for whoever checks a network game.
    Log::info() << "Chat from the other player: " << eventMessage(e) << std::endl;
    chatReceived(e);
}

void HudAndChat::chatReceived(Event* e)
{
    views.callScript(views.getCurrentViewName(), "window.frames['frameChat'].addChat(line)",
                     {{"line", eventMessage(e)}});
}

} // namespace Lumbra
