/*
 * Joins the session, discovery and replicator into one network layer and turns what they report
 * into events raised on this object. Outgoing calls become messages for the session; incoming
 * bytes pass through received to receiveMessage, which weighs each message against the
 * replicator's phase and, for a start, this side's role. Sending or accepting a start begins the
 * shared game, and a result or a lost player ends it. The replicator's phase is the state these
 * rules share, so the order of game calls and raised events matters.
 */
#include "network/LanNetworkManagerImp.h"

#include "base/Log.h"
#include "core/NetworkEvent.h"

#include <OGRE/OgreRoot.h>

namespace Lumbra {

LanNetworkManagerImp::LanNetworkManagerImp()
    : frameListener(std::make_unique<NetworkFrameListener>()), session(*frameListener, *this),
      discovery(*frameListener,
                [this](const std::string& address) {
                    raiseNetworkEvent(NetworkEvent::NEW_SERVER, address);
                }),
      replicator(*frameListener, session)
{
    // Ogre drives the frame-end work from here on. Without a root the handlers can still be run
    // through processFrame.
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->addFrameListener(frameListener.get());
}

// Ogre holds a plain pointer to the listener, so it is unregistered while the listener still
// exists; the root may already be gone by then.
LanNetworkManagerImp::~LanNetworkManagerImp()
{
    // Then the members go, last made first: the game, discovery, then the connection.
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->removeFrameListener(frameListener.get());
}

// ---- roles -----------------------------------------------------------------------------------

void LanNetworkManagerImp::startServer()
{
    if (session.isHosting()) {
        // Already hosting: only discovery may need to come back.
        if (!session.hasPlayer())
            discovery.openAnswers();
        return;
    }
    // Discovery opens first and is closed again if the session cannot listen, so a host that
    // cannot be joined does not go on answering pings.
    discovery.openAnswers();
    if (!session.startServer())
        discovery.closeAnswers();
}

void LanNetworkManagerImp::searchServers()
{
    discovery.search();
}

void LanNetworkManagerImp::connectToServer(const std::string& address)
{
    // A new attempt replaces whatever the last one left, a game with the old host included.
    if (session.isJoined())
        replicator.endGame();
    session.connect(address);
}

bool LanNetworkManagerImp::isConnected() const
{
    return session.isConnected();
}

// Runs the same handlers as Ogre's frame end, for a caller that drives the layer without a render
// loop.
void LanNetworkManagerImp::processFrame()
{
    frameListener->runHandlers();
}

// ---- what the session tells ------------------------------------------------------------------

void LanNetworkManagerImp::playerJoined(const std::string& address)
{
    // Nobody else may find this game now.
    discovery.closeAnswers();
    raiseNetworkEvent(NetworkEvent::PLAYER_JOINED, address);
}

void LanNetworkManagerImp::playerLeft(const std::string& address)
{
    // The game ends and discovery reopens before the event, so a listener to PLAYER_LEFT already
    // finds the host open to another player.
    replicator.endGame();
    discovery.openAnswers();
    raiseNetworkEvent(NetworkEvent::PLAYER_LEFT, address);
}

// PLAYER_JOINED is raised on both sides: on the host when the joiner arrives, and here on the
// joiner when its own attempt succeeds.
void LanNetworkManagerImp::connected(const std::string& address)
{
    raiseNetworkEvent(NetworkEvent::PLAYER_JOINED, address);
}

void LanNetworkManagerImp::connectFailed(const std::string& address)
{
    raiseNetworkEvent(NetworkEvent::CONNECTION_FAILED, address);
}

void LanNetworkManagerImp::disconnected(const std::string& address)
{
    replicator.endGame();
    raiseNetworkEvent(NetworkEvent::PLAYER_LEFT, address);
}

void LanNetworkManagerImp::received(const unsigned char* data, std::size_t length)
{
    receiveMessage(data, length);
}

void LanNetworkManagerImp::raiseNetworkEvent(const std::string& type, const std::string& message)
{
    // The event lives on the stack, so a listener must not keep the pointer after raise returns.
    NetworkEvent event(type, message);
    raise(&event, true);
}

// ---- sending ---------------------------------------------------------------------------------

void LanNetworkManagerImp::sendChat(const std::string& text)
{
    Log::info() << "Sending chat" << std::endl;
    session.sendReliable(NetworkMessageCodec::text(ID_CHAT, text));
}

void LanNetworkManagerImp::sendReady(bool ready)
{
    Log::info() << "Sending ready" << (ready ? 1 : 0) << std::endl;
    session.sendReliable(NetworkMessageCodec::ready(ready));
}

void LanNetworkManagerImp::sendStart(const std::string& levelName)
{
    Log::info() << "Sending start" << std::endl;
    // The start is handed over before the game begins here, ahead of any game traffic: the other
    // side ignores player updates and blocks while it is still in the lobby.
    session.sendReliable(NetworkMessageCodec::text(ID_START, levelName));
    replicator.beginGame();
}

void LanNetworkManagerImp::sendResult(const std::string& result)
{
    Log::info() << "Sending result" << std::endl;
    session.sendReliable(NetworkMessageCodec::text(ID_RESULT, result));
    replicator.endGame();
}

void LanNetworkManagerImp::sendBlock(LevelBlock* block)
{
    replicator.sendBlock(block);
}

void LanNetworkManagerImp::attachToLevel()
{
    replicator.attachToLevel();
}

// ---- receiving -------------------------------------------------------------------------------

void LanNetworkManagerImp::receiveMessage(const unsigned char* data, std::size_t length)
{
    // A message that cannot be split into an id and a payload is dropped without an event.
    std::uint8_t id = 0;
    BitStream payload;
    if (!NetworkMessageCodec::split(data, length, id, payload))
        return;
    // Read once, before any case can begin or end a game, so each message is judged by the phase
    // in which it arrived.
    const Phase phase = replicator.getPhase();
    switch (id) {
    // Chat is the one message accepted in every phase.
    case ID_CHAT:
        // The line is printed as it comes and shown on a one-line chat: control characters
        // have no place in it.
        raiseNetworkEvent(NetworkEvent::CHAT,
                          NetworkMessageCodec::printable(NetworkMessageCodec::readText(payload)));
        break;
    case ID_READY: {
        bool ready = false;
        // Ready changes count only in the lobby; a payload that does not hold the flag is dropped
        // too.
        if (phase != Phase::LOBBY || !NetworkMessageCodec::readReady(payload, ready))
            break;
        Log::info() << (ready ? "We got a ready event" : "We got a unready event") << std::endl;
        raiseNetworkEvent(ready ? NetworkEvent::READY : NetworkEvent::UNREADY, std::string());
        break;
    }
    case ID_START: {
        // Only the host starts a game, and only from the lobby.
        if (session.isHosting() || phase != Phase::LOBBY)
            break;
        const std::string level = NetworkMessageCodec::readText(payload);
        // The game begins before the event, so a listener that loads the level or calls
        // attachToLevel finds the replicator already started.
        replicator.beginGame();
        raiseNetworkEvent(NetworkEvent::SERVER_STARTED, level);
        break;
    }
    case ID_RESULT: {
        if (phase == Phase::LOBBY)
            break;
        const std::string result = NetworkMessageCodec::readText(payload);
        // Anything else would end the game here while the level keeps running.
        if (!NetworkMessageCodec::isResult(result)) {
            // The rejected text comes from the other player, so at most 64 bytes of it, made
            // printable, reach the log.
            Log::info() << "Ignored a result that is none: "
                        << NetworkMessageCodec::printable(result.substr(0, 64)) << std::endl;
            break;
        }
        replicator.endGame();
        raiseNetworkEvent(NetworkEvent::RESULT, result);
        break;
    }
    // Player updates need the PLAYING phase exactly, while blocks below are passed on in any phase
    // but the lobby.
    case ID_PLAYER_UPDATE:
        if (phase == Phase::PLAYING)
            replicator.receivePlayerUpdate(payload);
        break;
    case ID_LEVEL_BLOCK:
        if (phase != Phase::LOBBY)
            replicator.receiveBlock(payload);
        break;
    // Unknown ids are ignored without a log line.
    default:
        break;
    }
}

} // namespace Lumbra
