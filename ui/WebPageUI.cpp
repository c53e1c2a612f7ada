/*
 * Puts an empty page on show at start-up, then lets Ogre's frame events drive the pages: the views
 * update first and the flow follows. Drawing, input and callbacks are left to the member objects,
 * while the editors and their placeholder terrain are created and deleted here. The flow is set
 * from outside and may be null, so it is tested before each use.
 */
#include "ui/WebPageUI.h"

#include "core/ComponentFamily.h"
#include "physics/PhysicsComponent.h"
#include "presentation/OgreRendererComponent.h"
#include "script/LuaObjectFactoryImp.h"
#include "script/ObjectFactory.h"
#include "ui/EditorPages.h"
#include "ui/LevelFlow.h"
#include "world/EntityTerrain.h"

#include <OGRE/OgreRoot.h>

#include <utility>

namespace Lumbra {

// Members are initialised in declaration order: callbacks exists before views, which is handed it,
// and views before hud.
WebPageUI::WebPageUI(Ogre::RenderWindow* window, Ogre::Root* root, Ogre::SceneManager* sceneManager,
                     std::function<void()> quit, SideScrollingCamera* camera,
                     BulletScene* physicsScene, WebCore* core)
    : root(root), callbacks(*this, std::move(quit)), views(window, sceneManager, callbacks, core),
      input(*this), hud(views)
{
    // The lambda reads flow when a copy is reported, so a flow set after construction is still
    // found.
    views.onCopied = [this](const std::string& view) {
        if (flow)
            flow->pageCopied(view);
    };
    if (root)
        root->addFrameListener(this);

    // The view must exist first, since showView ignores a name it cannot find.
    createView("empty");
    loadPage("empty", "error/empty.html");
    showView("empty");

    if (sceneManager) {
        // Far outside every level, for the whole run: the editors' picking stage stands on it.
        dummyTerrain =
            new EntityTerrain(EditorPages::PLACEHOLDER_TERRAIN, "foreground_1.mesh", 100, 100, 100);
        if (auto* renderer = dynamic_cast<OgreRendererComponent*>(
                dummyTerrain->getComponent(ComponentFamily::RENDERER)))
            renderer->attachToScene(sceneManager);
        dummyTerrain->changePosition(-15000, 2000, -1005);
        if (auto* body = dynamic_cast<PhysicsComponent*>(
                dummyTerrain->getComponent(ComponentFamily::PHYSICS)))
            if (physicsScene)
                body->createInScene(physicsScene);
    }
    editors = new EditorPages(*this, sceneManager, camera, physicsScene, window);
}

WebPageUI::~WebPageUI()
{
    // The editors hold a reference to this object, so they go while its members are still alive.
    delete editors;
    editors = nullptr;
    delete dummyTerrain;
    dummyTerrain = nullptr;
    if (root)
        root->removeFrameListener(this);
}

void WebPageUI::showView(const std::string& name)
{
    if (!views.getView(name))
        return;
    input.pageShown(name);
    views.showView(name);
}

void WebPageUI::fillLevelList(const std::string& view)
{
    // The levels the factory found in the level folder at start-up: the ones it can build.
    ObjectFactory* factory = ObjectFactory::getSingletonPtr();
    auto* lua = factory ? dynamic_cast<LuaObjectFactoryImp*>(factory->imp) : nullptr;
    if (!lua)
        return;
    // Levels "a" and "b" give level=a, addLevel(), level=b, addLevel(). A loading page keeps that
    // order, so each call sees its own name.
    for (const std::string& level : lua->getLevelNames()) {
        setViewProperty(view, "level", level);
        runScript(view, "addLevel()");
    }
}

bool WebPageUI::isGameStarted() const
{
    return flow && flow->isGameStarted();
}

void WebPageUI::unloadLevel()
{
    if (flow)
        flow->unloadLevel();
}

bool WebPageUI::frameStarted(const Ogre::FrameEvent&)
{
    views.update();
    if (flow)
        flow->pagesUpdated();
    // Returning false would end Ogre's render loop.
    return true;
}

void WebPageUI::windowResized(Ogre::RenderWindow* window)
{
    views.resize(window);
}

} // namespace Lumbra
