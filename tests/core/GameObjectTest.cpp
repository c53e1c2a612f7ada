/*
 * Checks how a game object owns its components, tells them about owner changes and passes their
 * events to its own listeners. Probe components and listeners write to one shared log, so
 * comparing it with a list checks both what happened and in which order. Tracked events count
 * themselves in live, and a count back at 0 after a raise shows that the event was freed exactly
 * once. Several tests use an inner scope so that an object's destruction is logged before the last
 * checks.
 */
#include "core/ComponentFamily.h"
#include "core/DVector3.h"
#include "core/Event.h"
#include "core/GameObject.h"
#include "core/GameObjectComponent.h"
#include "core/PositionChangedEvent.h"

#include "tests/core/Listener.h"
#include "tests/core/ProbeComponent.h"
#include "tests/core/TrackedEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Lumbra;
using LumbraTest::Listener;
using LumbraTest::ProbeComponent;
using LumbraTest::TrackedEvent;

namespace {

const std::string T = "Test::T";

using Log = std::vector<std::string>;

// An object with listeners for T on itself, and a way to raise T on a component.
class GameObjectFixture : public ::testing::Test {
protected:
    void listenOnObject(Listener& l) { object.addEventListener(T, &l, &Listener::onEvent); }

    // The event is handed over here and nothing in the fixture deletes it, so the tests can check
    // through live that raising it frees it.
    void raiseOn(GameObjectComponent* c) { c->raise(new TrackedEvent(T, live), true); }

    // log and live stand before object because members are destroyed in reverse order: components
    // still owned by object write to log from their destructors.
    Log log;
    int live = 0;
    GameObject object{"obj"};
};

TEST_F(GameObjectFixture, ChangePositionNotifiesWithTheNewPositionInPlace)
{
    DVector3 seen;
    Listener l("l", log);
    // Reads the position inside the callback, which shows that the object has already moved when
    // the event goes out.
    l.action = [&seen](Event* e) {
        seen = static_cast<GameObject*>(e->getSource())->getPosition();
    };
    object.addEventListener(PositionChangedEvent::POSITION_CHANGED, &l, &Listener::onEvent);

    object.changePosition(1.5, -2.0, 3.25);

    EXPECT_EQ(l.lastSource, &object);
    EXPECT_EQ(seen.x, 1.5);
    EXPECT_EQ(seen.y, -2.0);
    EXPECT_EQ(seen.z, 3.25);
    EXPECT_EQ(object.getPosition().z, 3.25);
}

TEST_F(GameObjectFixture, OwnerChangesAreNotifiedAroundTheChange)
{
    auto* c = new ProbeComponent("c", ComponentFamily::PHYSICS, log);
    object.addGOC(c);
    // The first call still sees the old owner, none here, and the second one sees the new owner.
    EXPECT_EQ(log, (Log{"c before none", "c after obj"}));
    EXPECT_EQ(object.getComponent(ComponentFamily::PHYSICS), c);

    log.clear();
    object.removeComponent(ComponentFamily::PHYSICS);
    EXPECT_EQ(log, (Log{"c before obj", "c after none", "c deleted"}));
    EXPECT_EQ(object.getComponent(ComponentFamily::PHYSICS), nullptr);

    // Removing a family that has no component must do nothing, not even notify.
    log.clear();
    object.removeComponent(ComponentFamily::PHYSICS);
    EXPECT_TRUE(log.empty());
}

TEST_F(GameObjectFixture, ComponentEventsReachTheOwnersListenersAndAreFreedOnce)
{
    auto* c = new ProbeComponent("c", ComponentFamily::SOUND, log);
    object.addGOC(c);
    Listener onObject("object", log), onObjectForAll("objectAll", log);
    Listener onComponent("component", log);
    listenOnObject(onObject);
    object.addEventListenerForAll(
        Delegate::fromMethod<Listener>(&onObjectForAll, &Listener::onEvent));
    // Registered after the owner's forwarder: runs once the owner has delivered the event.
    c->addEventListenerForAll(Delegate::fromMethod<Listener>(&onComponent, &Listener::onEvent));
    // The count must still be 1 here: the owner's delivery may not free an event that the
    // component's own listeners have yet to see.
    onComponent.action = [this](Event* e) {
        EXPECT_EQ(e->getType(), T);
        EXPECT_EQ(live, 1);
    };
    log.clear();

    raiseOn(c);

    EXPECT_EQ(log, (Log{"object", "objectAll", "component"}));
    // Forwarding leaves the source alone: the owner's listener sees the component, not the object.
    EXPECT_EQ(onObject.lastSource, static_cast<EventDispatcher*>(c));
    EXPECT_EQ(live, 0);
}

TEST_F(GameObjectFixture, UnownedComponentFreesWhatItRaises)
{
    ProbeComponent c("c", ComponentFamily::FRAME_UPDATE, log);
    raiseOn(&c);
    EXPECT_EQ(live, 0);
}

TEST_F(GameObjectFixture, ReplacedComponentKeepsForwardingAndIsDeletedWithTheObject)
{
    Listener l("l", log);
    {
        GameObject holder("holder");
        auto* first = new ProbeComponent("first", ComponentFamily::RENDERER, log);
        auto* second = new ProbeComponent("second", ComponentFamily::RENDERER, log);
        holder.addEventListener(T, &l, &Listener::onEvent);
        holder.addGOC(first);
        // The second component takes over the family's place, but the first is not deleted and
        // still forwards to holder.
        holder.addGOC(second);
        EXPECT_EQ(holder.getComponent(ComponentFamily::RENDERER), second);

        log.clear();
        raiseOn(first);
        raiseOn(second);
        EXPECT_EQ(log, (Log{"l", "l"}));
        EXPECT_EQ(l.lastSource, static_cast<EventDispatcher*>(second));

        // Removing the family affects the stored component only.
        log.clear();
        holder.removeComponent(ComponentFamily::RENDERER);
        EXPECT_EQ(log, (Log{"second before holder", "second after none", "second deleted"}));
        log.clear();
        raiseOn(first);
        EXPECT_EQ(log, Log{"l"});
        log.clear();
    }
    // The second component was deleted on removal, so holder's destructor has just the replaced
    // one left to delete.
    EXPECT_EQ(log, Log{"first deleted"});
    EXPECT_EQ(live, 0);
}

TEST_F(GameObjectFixture, DestructionDeletesComponentsInFamilyOrder)
{
    {
        GameObject holder("holder");
        holder.addGOC(new ProbeComponent("sound", ComponentFamily::SOUND, log));
        holder.addGOC(new ProbeComponent("ai", ComponentFamily::AI, log));
        holder.addGOC(new ProbeComponent("physics", ComponentFamily::PHYSICS, log));
        log.clear();
    }
    // Added as sound, ai, physics but deleted as ai, physics, sound: the family decides, not the
    // order of adding.
    EXPECT_EQ(log, (Log{"ai deleted", "physics deleted", "sound deleted"}));
}

TEST_F(GameObjectFixture, ComponentMovedToAnotherObjectBelongsToItAlone)
{
    Listener onOld("old", log), onNew("new", log);
    listenOnObject(onOld);
    auto* c = new ProbeComponent("c", ComponentFamily::AI, log);
    object.addGOC(c);
    {
        GameObject other("other");
        other.addEventListener(T, &onNew, &Listener::onEvent);
        // This add must also undo the tie to object, its forwarding included, or the event below
        // would be logged by "old" too.
        other.addGOC(c);
        EXPECT_EQ(object.getComponent(ComponentFamily::AI), nullptr);
        EXPECT_EQ(other.getComponent(ComponentFamily::AI), c);

        log.clear();
        raiseOn(c);
        EXPECT_EQ(log, Log{"new"});
        log.clear();
    }
    EXPECT_EQ(log, Log{"c deleted"}); // by the new owner, and only there
    EXPECT_EQ(live, 0);
}

TEST_F(GameObjectFixture, ComponentAddedTwiceForwardsOnce)
{
    Listener l("l", log);
    listenOnObject(l);
    auto* c = new ProbeComponent("c", ComponentFamily::NETWORK, log);
    object.addGOC(c);
    object.addGOC(c);
    // The second add notifies again, with the same owner before and after, but must not register a
    // second forwarder.
    EXPECT_EQ(log, (Log{"c before none", "c after obj", "c before obj", "c after obj"}));

    log.clear();
    raiseOn(c);
    EXPECT_EQ(log, Log{"l"});
}

TEST_F(GameObjectFixture, DeletedComponentLeavesItsOwner)
{
    auto* c = new ProbeComponent("c", ComponentFamily::SCRIPT, log);
    object.addGOC(c);
    delete c;
    EXPECT_EQ(object.getComponent(ComponentFamily::SCRIPT), nullptr);
    // object's destructor must not delete c a second time
}

TEST_F(GameObjectFixture, ListenerDeletingTheObjectDuringAForwardedEvent)
{
    auto* doomed = new GameObject("doomed");
    auto* c = new ProbeComponent("c", ComponentFamily::PARTICLE, log);
    doomed->addGOC(c);
    Listener killer("killer", log), after("after", log);
    // Captured by reference so that the pointer can be cleared once the object is gone.
    killer.action = [&doomed](Event*) {
        delete doomed;
        doomed = nullptr;
    };
    doomed->addEventListener(T, &killer, &Listener::onEvent);
    doomed->addEventListener(T, &after, &Listener::onEvent);
    log.clear();

    raiseOn(c);

    // The killer deletes the component whose raise is still running. Delivery has to stop there,
    // so "after" is missing from the log, and the event must be freed all the same.
    EXPECT_EQ(log, (Log{"killer", "c deleted"}));
    EXPECT_EQ(live, 0);
}

} // namespace
