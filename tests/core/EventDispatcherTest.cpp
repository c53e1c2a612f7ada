/*
 * Checks the event dispatcher and its delegates: delivery order, listeners that change or destroy
 * the dispatcher while it delivers, removal, and who frees an event. Named listeners write to a
 * log when called, so most expectations are plain lists of names. Tests about lifetime also count
 * live events through TrackedEvent or watch a flag set by a delegate's destructor. The last tests
 * look at delegates alone, at their equality and reference counting.
 */
#include "core/Delegate.h"
#include "core/DelegateImpl.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Method.h"

#include "tests/core/DeletingDispatcher.h"
#include "tests/core/Listener.h"
#include "tests/core/TrackedEvent.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Lumbra;
using LumbraTest::DeletingDispatcher;
using LumbraTest::Listener;
using LumbraTest::TrackedEvent;

namespace {

const std::string T = "Test::T";
const std::string U = "Test::U";

using Log = std::vector<std::string>;

void listen(EventDispatcher& d, const std::string& type, Listener& l)
{
    d.addEventListener(type, &l, &Listener::onEvent);
}

void listenForAll(EventDispatcher& d, Listener& l)
{
    d.addEventListenerForAll(Delegate::fromMethod<Listener>(&l, &Listener::onEvent));
}

// Raises a stack event of the given type on a dispatcher that does not own it.
void raiseOn(EventDispatcher& d, const std::string& type)
{
    Event e(type);
    d.raise(&e, true);
}

// A delegate class other than Method, bound to an object as far as boundObject() tells.
class OtherKindDelegate : public DelegateImpl {
public:
    OtherKindDelegate(const void* target, Log& log, bool* destroyed = nullptr)
        : target(target), log(log), destroyed(destroyed)
    {}
    ~OtherKindDelegate() override
    {
        // The flag is optional; when given, it must outlive the last handle to this delegate.
        if (destroyed != nullptr) {
            *destroyed = true;
        }
    }
    int kind() const override { return 2; }
    // Identity only: two of these bound to the same target are still unequal.
    bool equals(const DelegateImpl& other) const override { return &other == this; }
    // Leaves the event untouched, which is why a test below can invoke it with a null pointer.
    void invoke(Event*) override { log.push_back("other"); }
    const void* boundObject() const override { return target; }

private:
    const void* target;
    Log& log;
    bool* destroyed;
};

TEST(EventDispatcherDelivery, TypedListenersInOrderThenAllTypeListeners)
{
    Log log;
    Listener a("a", log), b("b", log), c("c", log), all1("all1", log), all2("all2", log);
    EventDispatcher d;
    listen(d, T, a);
    // Registered before b, yet expected after it: typed listeners run first, whatever the order of
    // registration across the two groups.
    listenForAll(d, all1);
    listen(d, U, c);
    listen(d, T, b);
    listenForAll(d, all2);

    const struct {
        std::string type;
        Log expected;
    } cases[] = {
        {T, {"a", "b", "all1", "all2"}},
        {U, {"c", "all1", "all2"}},
        {"Test::Unheard", {"all1", "all2"}},
    };
    for (const auto& row : cases) {
        log.clear();
        raiseOn(d, row.type);
        EXPECT_EQ(log, row.expected) << row.type;
    }
}

TEST(EventDispatcherDelivery, SourceIsSetOnlyWhenAsked)
{
    EventDispatcher earlier;
    for (const bool setSource : {true, false}) {
        Log log;
        Listener a("a", log);
        EventDispatcher fresh;
        listen(fresh, T, a);
        Event e(T);
        // Gives the event a source beforehand, so that the run with setSource false can show it is
        // left as it was.
        e.setSource(&earlier);
        fresh.raise(&e, setSource);
        EXPECT_EQ(a.lastSource, setSource ? &fresh : &earlier) << "setSource=" << setSource;
    }
}

// A dispatcher with listeners that change it while it delivers.
struct Scene {
    // The dispatcher and the test lambdas keep pointers to these listeners, even while one of them
    // is running and adds another. Appending to a deque leaves references to its elements valid,
    // which a vector would not guarantee.
    Listener& make(const std::string& name) { return listeners.emplace_back(name, log); }

    EventDispatcher d;
    // Declared before the listeners that write to it, so it is destroyed after them.
    Log log;
    std::deque<Listener> listeners; // stable addresses
};

TEST(EventDispatcherReentrancy, ChangesDuringDeliveryTakeEffectFromTheRightMoment)
{
    using SetUp = std::function<void(Scene&)>;
    const struct {
        const char* name;
        SetUp setUp;
        Log firstRaise;
        Log secondRaise;
    } cases[] = {
        {"adding a listener for the same type",
         [](Scene& f) {
             Listener& a = f.make("a");
             listen(f.d, T, a);
             // The flag lives inside the lambda, hence mutable, and limits it to one added
             // listener across both raises.
             a.action = [&f, added = false](Event*) mutable {
                 if (!added) {
                     added = true;
                     listen(f.d, T, f.make("new"));
                 }
             };
         },
         {"a"},
         {"a", "new"}},
        {"adding an all-types listener",
         [](Scene& f) {
             Listener& a = f.make("a");
             listen(f.d, T, a);
             a.action = [&f, added = false](Event*) mutable {
                 if (!added) {
                     added = true;
                     // The all-types listeners have not had their turn yet when this one is added,
                     // but it still waits for the next raise.
                     listenForAll(f.d, f.make("newAll"));
                 }
             };
         },
         {"a"},
         {"a", "newAll"}},
        {"removing itself",
         [](Scene& f) {
             Listener& a = f.make("a");
             listen(f.d, T, a);
             listen(f.d, T, f.make("b"));
             // Taking a out of the list must not make the running delivery skip b, which follows
             // it.
             a.action = [&f, &a](Event*) { f.d.removeEventListenersOf(&a); };
         },
         {"a", "b"},
         {"b"}},
        {"removing a listener that has not been called yet",
         [](Scene& f) {
             Listener& a = f.make("a");
             Listener& b = f.make("b");
             listen(f.d, T, a);
             listen(f.d, T, b);
             // Removal works at once, unlike adding: b is dropped from the delivery already under
             // way.
             a.action = [&f, &b](Event*) { f.d.removeEventListenersOf(&b); };
         },
         {"a"},
         {"a"}},
        {"an all-types listener removing a typed one that already ran",
         [](Scene& f) {
             Listener& t = f.make("t");
             Listener& all = f.make("all");
             listen(f.d, T, t);
             listenForAll(f.d, all);
             // Changes the typed list after its turn has passed, so the effect shows only in the
             // second raise.
             all.action = [&f, &t](Event*) { f.d.removeEventListenersOf(&t); };
         },
         {"t", "all"},
         {"all"}},
        {"raising another event on the same dispatcher",
         [](Scene& f) {
             Listener& a = f.make("a");
             listen(f.d, T, a);
             listen(f.d, U, f.make("u"));
             listenForAll(f.d, f.make("all"));
             // The inner raise finishes before the outer one goes on: a, then u and all for U,
             // then all again for T. Since a does not listen for U, this does not recurse.
             a.action = [&f](Event*) { raiseOn(f.d, U); };
         },
         {"a", "u", "all", "all"},
         {"a", "u", "all", "all"}},
    };

    for (const auto& c : cases) {
        Scene f;
        c.setUp(f);
        // The first raise shows what the change does to the delivery in progress, the second what
        // it left registered.
        raiseOn(f.d, T);
        EXPECT_EQ(f.log, c.firstRaise) << c.name;
        f.log.clear();
        raiseOn(f.d, T);
        EXPECT_EQ(f.log, c.secondRaise) << c.name;
    }
}

TEST(EventDispatcherRemoval, RemovesOnlyTheObjectsMethodsAndKeepsTheOthersInOrder)
{
    Log log;
    Listener x("x", log), y("y", log), z("z", log);
    EventDispatcher d;
    listen(d, T, y);
    listen(d, T, x);
    listen(d, T, z);
    // Registered twice for T on purpose; one removal has to clear both entries as well as those
    // under U and for all types.
    listen(d, T, x);
    listen(d, U, x);
    listenForAll(d, y);
    listenForAll(d, x);
    // Claims to be bound to x but is no Method: removal must leave it.
    d.addEventListenerForAll(Delegate(new OtherKindDelegate(&x, log)));
    listenForAll(d, z);

    EXPECT_TRUE(d.removeEventListenersOf(&x));
    // Nothing of x is left, so the second call reports false.
    EXPECT_FALSE(d.removeEventListenersOf(&x));

    raiseOn(d, T);
    // The first y and z are the typed listeners, the rest are the all-types ones in their original
    // order.
    EXPECT_EQ(log, (Log{"y", "z", "y", "other", "z"}));
    log.clear();
    raiseOn(d, U);
    EXPECT_EQ(log, (Log{"y", "other", "z"}));
}

TEST(EventDispatcherRemoval, RemovedAndDestroyedListenersAreReleased)
{
    Log log;
    bool keptDestroyed = false;
    // Only its address matters, as a bound object that is not x.
    const int target = 0;
    {
        EventDispatcher d;
        d.addEventListener(T, Delegate(new OtherKindDelegate(&target, log, &keptDestroyed)));
        Listener x("x", log);
        Delegate method = Delegate::fromMethod<Listener>(&x, &Listener::onEvent);
        d.addEventListener(T, method);
        d.addEventListenerForAll(method);
        // One reference each for the local handle, the typed list and the all-types list.
        EXPECT_EQ(method.get()->getRefCount(), 3);
        d.removeEventListenersOf(&x);
        // Both lists gave up their references, leaving the local handle.
        EXPECT_EQ(method.get()->getRefCount(), 1);
        EXPECT_FALSE(keptDestroyed);
    }
    // The delegate that was never removed is released when the dispatcher goes out of scope.
    EXPECT_TRUE(keptDestroyed);
}

TEST(EventDispatcherLifetime, ListenerDestroyingTheDispatcherEndsTheDelivery)
{
    Log log;
    int live = 0;
    Listener a("a", log), b("b", log), all("all", log);
    auto* d = new DeletingDispatcher;
    listen(*d, T, a);
    listen(*d, T, b);
    listenForAll(*d, all);
    a.action = [&d](Event*) {
        // After this the raise still on the stack has no dispatcher to return to, so it must
        // neither read its members nor call b and all.
        delete d;
        d = nullptr;
    };

    d->raise(new TrackedEvent(T, live), true);

    EXPECT_EQ(log, Log{"a"});
    // The event is freed even though the dispatcher that owned it died first.
    EXPECT_EQ(live, 0);
}

TEST(EventDispatcherLifetime, ThrowingListenerStillFreesTheEventAndLeavesTheDispatcherWorking)
{
    Log log;
    int live = 0;
    Listener a("a", log), b("b", log);
    DeletingDispatcher d;
    listen(d, T, a);
    listen(d, T, b);
    // Throws on the first call only, so the second raise can show that normal delivery is back.
    a.action = [thrown = false](Event*) mutable {
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("listener failed");
        }
    };

    // The exception reaches the caller, and the event must be freed on the way out.
    EXPECT_THROW(d.raise(new TrackedEvent(T, live), true), std::runtime_error);
    EXPECT_EQ(live, 0);

    log.clear();
    d.raise(new TrackedEvent(T, live), true);
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_EQ(live, 0);
}

// The outermost raise decides who frees an event; nested raises of it never do.
TEST(EventDispatcherOwnership, OutermostRaiseDecidesWhetherTheEventIsFreed)
{
    enum class Inner { None, Plain, Deleting };
    const struct {
        const char* name;
        bool outerDeletes;
        Inner inner;
        bool withListeners;
    } cases[] = {
        {"deleting dispatcher", true, Inner::None, true},
        {"deleting dispatcher without listeners", true, Inner::None, false},
        {"plain dispatcher", false, Inner::None, true},
        {"deleting dispatcher forwarding to a deleting one", true, Inner::Deleting, true},
        {"deleting dispatcher forwarding to a plain one", true, Inner::Plain, true},
        {"plain dispatcher forwarding to a deleting one", false, Inner::Deleting, true},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int live = 0;
        Log log;
        EventDispatcher plainOuter, plainInner;
        DeletingDispatcher deletingOuter, deletingInner;
        EventDispatcher& outer = c.outerDeletes ? deletingOuter : plainOuter;
        // When a row has no inner raise this picks the deleting dispatcher, but nothing is ever
        // raised on it.
        EventDispatcher& inner =
            c.inner == Inner::Plain ? static_cast<EventDispatcher&>(plainInner) : deletingInner;

        Listener forwarder("forwarder", log), innerListener("inner", log), later("later", log);
        forwarder.action = [&](Event* e) {
            if (c.inner != Inner::None) {
                // Passing false leaves the event's source as the outer raise set it.
                inner.raise(e, false);
            }
        };
        // Runs after the forward: the event must still be alive here.
        later.action = [&](Event* e) {
            EXPECT_EQ(e->getType(), T);
            // If the nested raise on a deleting dispatcher freed the event, this count would
            // already be 0.
            EXPECT_EQ(live, 1);
        };
        listen(inner, T, innerListener);
        if (c.withListeners) {
            listen(outer, T, forwarder);
            listenForAll(outer, later);
        }

        auto* e = new TrackedEvent(T, live);
        outer.raise(e, true);

        // After a deleting raise e is dangling, so the check uses the counter and not the event.
        EXPECT_EQ(live, c.outerDeletes ? 0 : 1);
        if (!c.outerDeletes) {
            // A plain outer dispatcher leaves the event with the caller, even when it passed
            // through a deleting one.
            delete e;
        }
        if (c.withListeners) {
            const Log expected = c.inner == Inner::None ? Log{"forwarder", "later"}
                                                        : Log{"forwarder", "inner", "later"};
            EXPECT_EQ(log, expected);
        }
    }
}

struct Inner {
    // f and g share a signature, so delegates to them on one object differ in nothing but the
    // member.
    void f(Event*) {}
    void g(Event*) {}
};

struct Outer {
    Inner inner; // at the same address as its Outer
    void f(Event*) {}
};

TEST(Delegates, EqualOnlyForTheSameObjectAndMember)
{
    Inner i1, i2;
    Outer outer;
    Log log;
    const Delegate same = Delegate::fromMethod<Inner>(&i1, &Inner::f);
    const struct {
        const char* name;
        Delegate other;
        bool equal;
    } cases[] = {
        {"same object and member", Delegate::fromMethod<Inner>(&i1, &Inner::f), true},
        {"other object", Delegate::fromMethod<Inner>(&i2, &Inner::f), false},
        {"other member", Delegate::fromMethod<Inner>(&i1, &Inner::g), false},
        {"other kind", Delegate(new OtherKindDelegate(&i1, log)), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(same.get()->equals(*c.other.get()), c.equal) << c.name;
        // Each delegate class has its own equals, so the comparison is tried from both sides.
        EXPECT_EQ(c.other.get()->equals(*same.get()), c.equal) << c.name;
    }

    // Both delegates are bound to the same address, and both members are called f. Comparing
    // object addresses alone would make them equal, and removing or matching one could then hit
    // the other.
    const Delegate onOuter = Delegate::fromMethod<Outer>(&outer, &Outer::f);
    const Delegate onInner = Delegate::fromMethod<Inner>(&outer.inner, &Inner::f);
    EXPECT_FALSE(onOuter.get()->equals(*onInner.get())) << "other class at the same address";
    EXPECT_FALSE(onInner.get()->equals(*onOuter.get())) << "other class at the same address";
}

TEST(Delegates, HandlesShareOneImplAndTheLastOneFreesIt)
{
    Log log;
    bool destroyed = false;
    {
        Delegate a(new OtherKindDelegate(nullptr, log, &destroyed));
        // A bare pointer that adds no reference; it is valid only while some handle keeps the
        // object alive.
        DelegateImpl* impl = a.get();
        EXPECT_EQ(impl->getRefCount(), 1);
        {
            Delegate b = a;
            // The copy shares the object instead of cloning it, and gives its reference back at
            // the end of the block.
            EXPECT_EQ(impl->getRefCount(), 2);
        }
        EXPECT_EQ(impl->getRefCount(), 1);
        const Delegate& alias = a;
        a = alias; // self-assignment must not drop the last reference
        EXPECT_EQ(impl->getRefCount(), 1);
        Delegate moved(std::move(a));
        // A move hands the reference over; a copy would have made this 2.
        EXPECT_EQ(impl->getRefCount(), 1);
        EXPECT_FALSE(destroyed);
        moved.invoke(nullptr);
        EXPECT_EQ(log, Log{"other"});
    }
    EXPECT_TRUE(destroyed);
}

} // namespace
