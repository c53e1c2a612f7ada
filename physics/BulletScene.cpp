#include "physics/BulletScene.h"

#include "physics/BulletActor.h"
#include "physics/BulletActorGroup.h"
#include "physics/BulletConvert.h"
#include "physics/BulletJoint.h"
#include "physics/BulletJointDesc.h"
#include "physics/BulletShape.h"
#include "physics/BulletTrigger.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Lumbra {

namespace {

// Tags in btCollisionObject::getUserIndex that say what getUserPointer is.
constexpr int actorTag = 0x4c41; // a BulletActor
constexpr int triggerTag = 0x4c54; // a BulletTrigger

// A contact point this close (centimetres) starts a touch; any point at all
// keeps it going, so resting bodies do not flicker in and out of touch.
constexpr btScalar touchDistance = 0.5f;

// Bullet's sleep thresholds (0.8 and 1.0) are meant for metres: in centimetres
// they would put bodies to sleep while still visibly sliding.
constexpr btScalar sleepLinear = 2.0f; // cm/s
constexpr btScalar sleepAngular = 0.5f; // rad/s
// The lightest dynamic body: mass 0 would make Bullet treat it as static.
constexpr double minimumMass = 1e-3;

BulletActor* actorOf(const btCollisionObject* object)
{
    return object && object->getUserIndex() == actorTag
        ? static_cast<BulletActor*>(object->getUserPointer())
        : nullptr;
}

// Every scene not yet destroyed, for BulletScene::exists.
std::mutex liveScenesMutex;
std::set<const BulletScene*>& liveScenes()
{
    static std::set<const BulletScene*> scenes;
    return scenes;
}

// One key for a pair of shape groups, whichever comes first.
std::uint64_t groupPair(int a, int b)
{
    if (b < a)
        std::swap(a, b);
    return std::uint64_t(std::uint32_t(a)) << 32 | std::uint32_t(b);
}

} // namespace

struct BulletScene::Impl {
    using GroupPair = std::pair<BulletActorGroup*, BulletActorGroup*>;

    // A report waiting for the end of the step; cancelled when what it names goes.
    struct Report {
        BulletActorGroup* group = nullptr; // the group told (contact reports)
        BulletActorGroup* otherGroup = nullptr;
        BulletActor* actor = nullptr;
        BulletActor* other = nullptr;
        BulletTrigger* trigger = nullptr; // set for trigger reports
        bool enter = false;
        bool cancelled = false;
    };

    struct TriggerEntry {
        std::unique_ptr<BulletTrigger> trigger;
        std::vector<BulletActor*> inside; // oldest actor first
    };

    // Contacts of a group pair in one sub-step.
    struct Touch {
        BulletActor* first = nullptr; // of the pair's first group
        BulletActor* second = nullptr;
        bool close = false;
    };

    explicit Impl(BulletScene& scene) : scene(scene) {}

    BulletScene& scene;
    // Keyed by creation order: getActor finds the newest of a name, and triggers
    // report in a fixed order.
    std::uint64_t sequence = 0;
    std::map<std::uint64_t, std::unique_ptr<BulletActor>> actors;
    std::unordered_map<const BulletActor*, std::uint64_t> actorIndex;
    std::map<std::uint64_t, std::unique_ptr<BulletActorGroup>> groups;
    std::unordered_map<const BulletActorGroup*, std::uint64_t> groupIndex;
    std::map<std::uint64_t, TriggerEntry> triggers;
    std::unordered_map<const BulletTrigger*, std::uint64_t> triggerIndex;

    struct PairHash {
        std::size_t operator()(const GroupPair& pair) const
        {
            std::hash<const void*> hash;
            return hash(pair.first) * 31 + hash(pair.second);
        }
    };

    // (group told, other group) -> when it asked: the group that asked first
    // hears first when both did.
    std::map<GroupPair, std::uint64_t> registered;
    std::set<GroupPair> touching; // pointer-ordered pairs touching now
    // Shape group pairs that pass through each other, by groupPair: the filter runs for
    // every overlapping pair every sub-step, so no strings there.
    std::unordered_set<std::uint64_t> passThrough;
    // Actor group pairs whose actors pass through each other, pointer-ordered.
    std::set<GroupPair> ignoredGroups;

    std::map<std::uint64_t, std::unique_ptr<BulletJoint>> joints; // by creation order
    std::unordered_map<const BulletJoint*, std::uint64_t> jointIndex;
    // Both ways round: each actor's partners in setActorPairIgnore.
    std::unordered_map<const BulletActor*, std::vector<BulletActor*>> ignoring;

    std::vector<Report> pending;
    bool delivering = false;

    std::multiset<int> solverIterations; // one per actor
    int baseIterations = 10;

    std::unique_ptr<btGhostPairCallback> ghostPairs;
    btManifoldArray manifolds; // scratch, kept to avoid allocating every sub-step
    // Scratch: group pairs in the order their first contact was met.
    std::vector<std::pair<GroupPair, Touch>> touches;
    std::unordered_map<GroupPair, std::size_t, PairHash> touchIndex;

    bool isRegistered(BulletActorGroup* a, BulletActorGroup* b) const
    {
        return registered.count({a, b}) || registered.count({b, a});
    }

    bool collide(const BulletActor& a, const BulletActor& b) const
    {
        if (!ignoredGroups.empty() && a.getGroup() && b.getGroup() &&
            ignoredGroups.count(orderedGroups(a.getGroup(), b.getGroup())))
            return false;
        return passThrough.empty() ||
            !passThrough.count(
                groupPair(a.getShape()->getShapeGroupId(), b.getShape()->getShapeGroupId()));
    }

    static GroupPair orderedGroups(BulletActorGroup* a, BulletActorGroup* b)
    {
        return std::less<BulletActorGroup*>()(a, b) ? GroupPair(a, b) : GroupPair(b, a);
    }

    void updateNearCallback()
    {
        // Every pair passes the filter each sub-step: only pay for it while it is needed.
        scene.dispatcher->setNearCallback(passThrough.empty() && ignoredGroups.empty()
                                              ? &btCollisionDispatcher::defaultNearCallback
                                              : &Impl::nearCallback);
    }

    void queueContact(BulletActorGroup* group, BulletActorGroup* other, BulletActor* a,
                      BulletActor* b)
    {
        Report report;
        report.group = group;
        report.otherGroup = other;
        report.actor = a;
        report.other = b;
        pending.push_back(report);
    }

    void queueTrigger(BulletTrigger* trigger, BulletActor* actor, bool enter)
    {
        Report report;
        report.trigger = trigger;
        report.actor = actor;
        report.enter = enter;
        pending.push_back(report);
    }

    void applySolverIterations()
    {
        int most = solverIterations.empty() ? 0 : *solverIterations.rbegin();
        scene.dynamicsWorld->getSolverInfo().m_numIterations = std::max(baseIterations, most);
    }

    // Runs inside stepSimulation after every sub-step: only looks and queues.
    static void afterSubStep(btDynamicsWorld* world, btScalar)
    {
        Impl& impl = *static_cast<BulletScene*>(world->getWorldUserInfo())->impl;
        if (!impl.registered.empty() || !impl.touching.empty())
            impl.updateContacts();
        if (!impl.triggers.empty())
            impl.updateTriggers();
    }

    void updateContacts()
    {
        touches.clear();
        touchIndex.clear();
        btDispatcher* dispatcher = scene.dynamicsWorld->getDispatcher();
        for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
            const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
            const int points = manifold->getNumContacts();
            if (points == 0)
                continue;
            BulletActor* a = actorOf(manifold->getBody0());
            BulletActor* b = actorOf(manifold->getBody1());
            if (!a || !b || !a->getGroup() || !b->getGroup())
                continue;
            BulletActorGroup* ga = a->getGroup();
            BulletActorGroup* gb = b->getGroup();
            if (!isRegistered(ga, gb))
                continue;
            if (std::less<BulletActorGroup*>()(gb, ga)) {
                std::swap(ga, gb);
                std::swap(a, b);
            }
            auto [at, added] = touchIndex.emplace(GroupPair(ga, gb), touches.size());
            if (added)
                touches.emplace_back(GroupPair(ga, gb), Touch());
            Touch& touch = touches[at->second].second;
            if (touch.close)
                continue;
            for (int p = 0; p < points; ++p) {
                if (manifold->getContactPoint(p).getDistance() <= touchDistance) {
                    touch = Touch{a, b, true};
                    break;
                }
            }
        }
        // Ends only when no contact point at all is left between the groups.
        for (auto it = touching.begin(); it != touching.end();)
            it = touchIndex.count(*it) ? std::next(it) : touching.erase(it);
        for (const auto& [pair, touch] : touches) {
            if (!touch.close || !touching.insert(pair).second)
                continue;
            BulletActorGroup* ga = pair.first;
            BulletActorGroup* gb = pair.second;
            auto first = registered.find({ga, gb});
            auto second = gb == ga ? registered.end() : registered.find({gb, ga});
            if (first != registered.end() && second != registered.end() &&
                second->second < first->second) {
                queueContact(gb, ga, touch.second, touch.first);
                queueContact(ga, gb, touch.first, touch.second);
                continue;
            }
            if (first != registered.end())
                queueContact(ga, gb, touch.first, touch.second);
            if (second != registered.end())
                queueContact(gb, ga, touch.second, touch.first);
        }
    }

    void updateTriggers()
    {
        btOverlappingPairCache* pairs = scene.dynamicsWorld->getPairCache();
        std::vector<BulletActor*> now;
        std::vector<BulletActor*> changed;
        for (auto& [order, entry] : triggers) {
            btPairCachingGhostObject* ghost = entry.trigger->ghost.get();
            now.clear();
            // The broadphase says which boxes overlap; the world's contact points
            // say which shapes really reach into the trigger.
            const btAlignedObjectArray<btCollisionObject*>& overlapping =
                ghost->getOverlappingPairs();
            for (int i = 0; i < overlapping.size(); ++i) {
                BulletActor* actor = actorOf(overlapping[i]);
                if (!actor)
                    continue;
                btBroadphasePair* pair = pairs->findPair(ghost->getBroadphaseHandle(),
                                                         overlapping[i]->getBroadphaseHandle());
                if (!pair || !pair->m_algorithm)
                    continue;
                manifolds.resize(0);
                pair->m_algorithm->getAllContactManifolds(manifolds);
                bool inside = false;
                for (int m = 0; m < manifolds.size() && !inside; ++m)
                    for (int p = 0; p < manifolds[m]->getNumContacts() && !inside; ++p)
                        inside = manifolds[m]->getContactPoint(p).getDistance() <= 0;
                if (inside)
                    now.push_back(actor);
            }
            // In the order the actors were made, so that reports come in a fixed order.
            auto older = [this](const BulletActor* a, const BulletActor* b) {
                return actorIndex.at(a) < actorIndex.at(b);
            };
            std::sort(now.begin(), now.end(), older);
            now.erase(std::unique(now.begin(), now.end()), now.end());
            changed.clear();
            std::set_difference(now.begin(), now.end(), entry.inside.begin(), entry.inside.end(),
                                std::back_inserter(changed), older);
            for (BulletActor* actor : changed)
                queueTrigger(entry.trigger.get(), actor, true);
            changed.clear();
            std::set_difference(entry.inside.begin(), entry.inside.end(), now.begin(), now.end(),
                                std::back_inserter(changed), older);
            for (BulletActor* actor : changed)
                queueTrigger(entry.trigger.get(), actor, false);
            entry.inside.swap(now);
        }
    }

    // Pairs of shape groups told to pass through each other are never handed to
    // the narrow phase; their old contact points are dropped so the solver does
    // not push on them either.
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info)
    {
        BulletActor* a = actorOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        BulletActor* b = actorOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        if (a && b) {
            Impl& impl = *a->getScene()->impl;
            if (!impl.collide(*a, *b)) {
                if (pair.m_algorithm) {
                    impl.manifolds.resize(0);
                    pair.m_algorithm->getAllContactManifolds(impl.manifolds);
                    for (int i = 0; i < impl.manifolds.size(); ++i)
                        impl.manifolds[i]->clearManifold();
                }
                return;
            }
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
};

BulletScene::BulletScene(const std::string& name, Ogre::SceneManager* sceneManager, bool gravity,
                         bool floor)
    : impl(std::make_unique<Impl>(*this)), name(name), sceneManager(sceneManager)
{
    {
        std::lock_guard<std::mutex> lock(liveScenesMutex);
        liveScenes().insert(this);
    }
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    // A flat box meeting the floor gets one contact point a step without this:
    // it lands on a corner, sinks in and turns. Several points at first touch
    // let it land flat. (The same for convex pairs would double the cost of a pile.)
    configuration->setPlaneConvexMultipointIterations();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    // Keeps each trigger's own list of what overlaps it.
    impl->ghostPairs = std::make_unique<btGhostPairCallback>();
    broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(impl->ghostPairs.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamicsWorld = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                              solver.get(), configuration.get());
    dynamicsWorld->setInternalTickCallback(&Impl::afterSubStep, this);
    impl->baseIterations = dynamicsWorld->getSolverInfo().m_numIterations;
    // A landing body sinks into what it hits by up to one sub-step of travel;
    // Bullet's 0.2 takes a third of a second to push it out, visibly. The split
    // impulse that does it moves without adding speed, so it can be quick.
    dynamicsWorld->getSolverInfo().m_erp2 = 0.8f;
    // Scene units are centimetres: standard gravity by default.
    dynamicsWorld->setGravity(gravity ? btVector3(0, -981, 0) : btVector3(0, 0, 0));
    if (floor) {
        floorShape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
        floorMotion = std::make_unique<btDefaultMotionState>();
        btRigidBody::btRigidBodyConstructionInfo info(0, floorMotion.get(), floorShape.get());
        floorBody = std::make_unique<btRigidBody>(info);
        dynamicsWorld->addRigidBody(floorBody.get());
    }
}

BulletScene::~BulletScene()
{
    {
        std::lock_guard<std::mutex> lock(liveScenesMutex);
        liveScenes().erase(this);
    }
    // Everything leaves the world before it goes, joints before the bodies they join;
    // nothing queued is delivered.
    impl->jointIndex.clear();
    impl->joints.clear();
    for (auto& [order, entry] : impl->triggers)
        dynamicsWorld->removeCollisionObject(entry.trigger->ghost.get());
    for (auto& [order, actor] : impl->actors)
        dynamicsWorld->removeRigidBody(actor->body.get());
    if (floorBody)
        dynamicsWorld->removeRigidBody(floorBody.get());
    dynamicsWorld->setInternalTickCallback(nullptr);
    broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
    impl.reset();
}

bool BulletScene::exists(const BulletScene* scene)
{
    std::lock_guard<std::mutex> lock(liveScenesMutex);
    return liveScenes().count(scene) != 0;
}

void BulletScene::setGravity(const Ogre::Vector3& g)
{
    dynamicsWorld->setGravity(btVector3(g.x, g.y, g.z));
}

Ogre::Vector3 BulletScene::getGravity() const
{
    btVector3 g = dynamicsWorld->getGravity();
    return Ogre::Vector3(g.x(), g.y(), g.z());
}

int BulletScene::simulate(double seconds)
{
    if (!(seconds > 0))
        return 0;
    int steps = dynamicsWorld->stepSimulation(static_cast<btScalar>(seconds), maxSubSteps,
                                              static_cast<btScalar>(fixedTimeStep));
    deliverReports();
    return steps > maxSubSteps ? maxSubSteps : steps;
}

void BulletScene::deliverReports()
{
    // A callback that steps the scene again adds to the queue this loop is
    // still going through; only the outermost delivery delivers.
    if (impl->delivering)
        return;
    struct Done {
        Impl& impl;
        ~Done()
        {
            impl.pending.clear();
            impl.delivering = false;
        }
    } done{*impl};
    impl->delivering = true;
    // By index and by copy: callbacks may add reports and cancel others.
    for (std::size_t i = 0; i < impl->pending.size(); ++i) {
        Impl::Report report = impl->pending[i];
        if (report.cancelled)
            continue;
        if (report.trigger) {
            IBulletTriggerCallback* callback = report.trigger->callback;
            if (!callback)
                continue;
            if (report.enter)
                callback->onEnter(report.trigger, report.actor);
            else
                callback->onLeave(report.trigger, report.actor);
        } else if (IBulletContactCallback* callback = report.group->getContactCallback()) {
            callback->onStartTouch(report.actor, report.other);
        }
    }
}

BulletActor* BulletScene::createActor(const std::string& name, std::shared_ptr<BulletShape> shape,
                                      const Ogre::Vector3& position,
                                      const Ogre::Quaternion& orientation,
                                      const BulletActorParams& params)
{
    if (!shape)
        throw std::invalid_argument("physics: actor '" + name + "' has no shape");
    btCollisionShape* collision = shape->getBulletShape();
    const bool dynamic = !params.isStatic && !shape->isConcave();
    double mass = 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        double density = params.density > 0 ? params.density : BulletActorParams::defaultDensity;
        mass = params.mass > 0 ? params.mass : shape->getVolume() * density;
        mass = std::max(mass, minimumMass);
        collision->calculateLocalInertia(static_cast<btScalar>(mass), inertia);
    }

    std::unique_ptr<BulletActor> actor(new BulletActor(this, name, shape));
    btTransform pose(toBullet(orientation), toBullet(position));
    if (shape->hasLocalPose())
        pose = pose *
            btTransform(toBullet(shape->getLocalOrientation()),
                        toBullet(shape->getLocalPosition()));
    actor->motion = std::make_unique<btDefaultMotionState>(pose);
    btRigidBody::btRigidBodyConstructionInfo info(static_cast<btScalar>(mass), actor->motion.get(),
                                                  collision, inertia);
    info.m_linearSleepingThreshold = sleepLinear;
    info.m_angularSleepingThreshold = sleepAngular;
    actor->body = std::make_unique<btRigidBody>(info);
    btRigidBody* body = actor->body.get();
    body->setUserPointer(actor.get());
    body->setUserIndex(actorTag);
    if (dynamic) {
        // Swept tests for bodies that move more than half their thickness in a
        // sub-step: a fast crate or spell would otherwise pass through a wall.
        btVector3 low, high;
        collision->getAabb(btTransform::getIdentity(), low, high);
        btVector3 half = (high - low) / 2;
        btScalar thinnest = std::min({half.x(), half.y(), half.z()});
        body->setCcdMotionThreshold(thinnest);
        body->setCcdSweptSphereRadius(thinnest * 0.8f);
    }

    if (!params.group.empty()) {
        BulletActorGroup* group = nullptr;
        for (auto it = impl->groups.rbegin(); it != impl->groups.rend() && !group; ++it)
            if (it->second->getName() == params.group)
                group = it->second.get();
        actor->group = group ? group : createActorGroup(params.group);
    }

    dynamicsWorld->addRigidBody(body);
    BulletActor* raw = actor.get();
    const std::uint64_t order = ++impl->sequence;
    impl->actors.emplace(order, std::move(actor));
    impl->actorIndex.emplace(raw, order);
    impl->solverIterations.insert(raw->solverIterations);
    impl->applySolverIterations();
    return raw;
}

void BulletScene::destroyActor(BulletActor* actor)
{
    auto found = impl->actorIndex.find(actor);
    if (found == impl->actorIndex.end())
        return;
    for (auto it = impl->joints.begin(); it != impl->joints.end();) {
        const BulletJointDesc& desc = it->second->getDesc();
        if (desc.actor[0] == actor || desc.actor[1] == actor) {
            impl->jointIndex.erase(it->second.get());
            it = impl->joints.erase(it);
        } else {
            ++it;
        }
    }
    // Its partners would otherwise keep ignoring whatever body comes at this address next.
    auto ignored = impl->ignoring.find(actor);
    if (ignored != impl->ignoring.end()) {
        const std::vector<BulletActor*> partners = std::move(ignored->second);
        impl->ignoring.erase(ignored);
        for (BulletActor* other : partners) {
            other->body->setIgnoreCollisionCheck(actor->body.get(), false);
            auto back = impl->ignoring.find(other);
            if (back == impl->ignoring.end())
                continue;
            back->second.erase(std::remove(back->second.begin(), back->second.end(), actor),
                               back->second.end());
            if (back->second.empty())
                impl->ignoring.erase(back);
        }
    }
    // Out of the world first: that also drops its contact pairs and trigger overlaps.
    dynamicsWorld->removeRigidBody(actor->body.get());
    for (Impl::Report& report : impl->pending)
        if (report.actor == actor || report.other == actor)
            report.cancelled = true;
    for (auto& [order, entry] : impl->triggers) {
        auto& inside = entry.inside;
        inside.erase(std::remove(inside.begin(), inside.end(), actor), inside.end());
    }
    impl->solverIterations.erase(impl->solverIterations.find(actor->solverIterations));
    impl->applySolverIterations();
    const std::uint64_t order = found->second;
    impl->actorIndex.erase(found);
    impl->actors.erase(order);
}

BulletActor* BulletScene::getActor(const std::string& name) const
{
    for (auto it = impl->actors.rbegin(); it != impl->actors.rend(); ++it)
        if (it->second->getName() == name)
            return it->second.get();
    return nullptr;
}

std::size_t BulletScene::getActorCount() const
{
    return impl->actors.size();
}

BulletActorGroup* BulletScene::createActorGroup(const std::string& name)
{
    std::unique_ptr<BulletActorGroup> group(new BulletActorGroup(this, name));
    BulletActorGroup* raw = group.get();
    const std::uint64_t order = ++impl->sequence;
    impl->groups.emplace(order, std::move(group));
    impl->groupIndex.emplace(raw, order);
    return raw;
}

void BulletScene::destroyActorGroup(BulletActorGroup* group)
{
    auto found = impl->groupIndex.find(group);
    if (found == impl->groupIndex.end())
        return;
    for (auto& [order, actor] : impl->actors)
        if (actor->group == group)
            actor->group = nullptr;
    auto concerns = [group](const Impl::GroupPair& pair) {
        return pair.first == group || pair.second == group;
    };
    for (auto it = impl->registered.begin(); it != impl->registered.end();)
        it = concerns(it->first) ? impl->registered.erase(it) : std::next(it);
    for (auto it = impl->touching.begin(); it != impl->touching.end();)
        it = concerns(*it) ? impl->touching.erase(it) : std::next(it);
    for (auto it = impl->ignoredGroups.begin(); it != impl->ignoredGroups.end();)
        it = concerns(*it) ? impl->ignoredGroups.erase(it) : std::next(it);
    impl->updateNearCallback();
    for (Impl::Report& report : impl->pending)
        if (report.group == group || report.otherGroup == group)
            report.cancelled = true;
    const std::uint64_t order = found->second;
    impl->groupIndex.erase(found);
    impl->groups.erase(order);
}

void BulletScene::setContactPair(BulletActorGroup* group, BulletActorGroup* other, bool enabled)
{
    if (!impl->groupIndex.count(group) || !impl->groupIndex.count(other))
        return;
    if (enabled) {
        impl->registered.emplace(Impl::GroupPair(group, other), ++impl->sequence);
        return;
    }
    impl->registered.erase({group, other});
    if (!impl->isRegistered(group, other))
        impl->touching.erase(std::less<BulletActorGroup*>()(group, other)
                                 ? Impl::GroupPair(group, other)
                                 : Impl::GroupPair(other, group));
}

BulletTrigger* BulletScene::createTrigger(const Ogre::Vector3& size, const Ogre::Vector3& position,
                                          const Ogre::Quaternion& orientation,
                                          IBulletTriggerCallback* callback)
{
    std::unique_ptr<BulletTrigger> trigger(
        new BulletTrigger(size, position, orientation, callback));
    BulletTrigger* raw = trigger.get();
    raw->ghost->setUserPointer(raw);
    raw->ghost->setUserIndex(triggerTag);
    // Triggers need not see each other.
    dynamicsWorld->addCollisionObject(raw->ghost.get(), btBroadphaseProxy::SensorTrigger,
                                      btBroadphaseProxy::AllFilter &
                                          ~btBroadphaseProxy::SensorTrigger);
    const std::uint64_t order = ++impl->sequence;
    impl->triggers.emplace(order, Impl::TriggerEntry{std::move(trigger), {}});
    impl->triggerIndex.emplace(raw, order);
    return raw;
}

void BulletScene::destroyTrigger(BulletTrigger* trigger)
{
    auto found = impl->triggerIndex.find(trigger);
    if (found == impl->triggerIndex.end())
        return;
    dynamicsWorld->removeCollisionObject(trigger->ghost.get());
    for (Impl::Report& report : impl->pending)
        if (report.trigger == trigger)
            report.cancelled = true;
    const std::uint64_t order = found->second;
    impl->triggerIndex.erase(found);
    impl->triggers.erase(order);
}

void BulletScene::setShapeGroupCollisionResponse(const std::string& a, const std::string& b,
                                                 int response)
{
    const std::uint64_t pair =
        groupPair(BulletShape::shapeGroupId(a), BulletShape::shapeGroupId(b));
    if (response == 0)
        impl->passThrough.insert(pair);
    else
        impl->passThrough.erase(pair);
    impl->updateNearCallback();
}

void BulletScene::setGroupPairIgnore(BulletActorGroup* group, BulletActorGroup* other, bool ignore)
{
    if (!impl->groupIndex.count(group) || !impl->groupIndex.count(other))
        return;
    if (ignore)
        impl->ignoredGroups.insert(Impl::orderedGroups(group, other));
    else
        impl->ignoredGroups.erase(Impl::orderedGroups(group, other));
    impl->updateNearCallback();
}

void BulletScene::checkJointDesc(const BulletJointDesc& desc) const
{
    for (BulletActor* actor : desc.actor)
        if (!actor || !impl->actorIndex.count(actor))
            throw std::invalid_argument("physics: a joint in scene '" + name +
                                        "' needs two actors of the scene");
    if (desc.actor[0] == desc.actor[1])
        throw std::invalid_argument("physics: a joint in scene '" + name + "' joins actor '" +
                                    desc.actor[0]->getName() + "' to itself");
}

BulletJoint* BulletScene::createJoint(const BulletJointDesc& desc)
{
    checkJointDesc(desc);
    std::unique_ptr<BulletJoint> joint(new BulletJoint(this, desc));
    BulletJoint* raw = joint.get();
    const std::uint64_t order = ++impl->sequence;
    impl->joints.emplace(order, std::move(joint));
    impl->jointIndex.emplace(raw, order);
    return raw;
}

void BulletScene::destroyJoint(BulletJoint* joint)
{
    auto found = impl->jointIndex.find(joint);
    if (found == impl->jointIndex.end())
        return;
    const std::uint64_t order = found->second;
    impl->jointIndex.erase(found);
    impl->joints.erase(order);
}

std::size_t BulletScene::getJointCount() const
{
    return impl->joints.size();
}

void BulletScene::setActorPairIgnore(BulletActor* a, BulletActor* b, bool ignore)
{
    if (a == b || !impl->actorIndex.count(a) || !impl->actorIndex.count(b))
        return;
    std::vector<BulletActor*>& partners = impl->ignoring[a];
    const bool ignored = std::find(partners.begin(), partners.end(), b) != partners.end();
    if (ignored == ignore) {
        if (partners.empty())
            impl->ignoring.erase(a);
        return;
    }
    // Bullet keeps a plain list and takes one entry out per call: never add one twice.
    btRigidBody* bodyA = a->body.get();
    btRigidBody* bodyB = b->body.get();
    bodyA->setIgnoreCollisionCheck(bodyB, ignore);
    bodyB->setIgnoreCollisionCheck(bodyA, ignore);
    auto forget = [this](BulletActor* from, BulletActor* other) {
        std::vector<BulletActor*>& list = impl->ignoring[from];
        list.erase(std::remove(list.begin(), list.end(), other), list.end());
        if (list.empty())
            impl->ignoring.erase(from);
    };
    if (ignore) {
        partners.push_back(b);
        impl->ignoring[b].push_back(a);
        // Contact points they have now would go on pushing them apart.
        btOverlappingPairCache* pairs = broadphase->getOverlappingPairCache();
        if (bodyA->getBroadphaseHandle() && bodyB->getBroadphaseHandle())
            if (btBroadphasePair* pair =
                    pairs->findPair(bodyA->getBroadphaseHandle(), bodyB->getBroadphaseHandle()))
                pairs->cleanOverlappingPair(*pair, dispatcher.get());
    } else {
        forget(a, b);
        forget(b, a);
    }
    for (btRigidBody* body : {bodyA, bodyB})
        if (!body->isStaticOrKinematicObject())
            body->activate(true);
}

void BulletScene::changeSolverIterations(int from, int to)
{
    auto found = impl->solverIterations.find(from);
    if (found != impl->solverIterations.end())
        impl->solverIterations.erase(found);
    impl->solverIterations.insert(to);
    impl->applySolverIterations();
}

} // namespace Lumbra
