#pragma once

#include "tests/support/RenderStage.h"

#include "core/GameObject.h"
#include "core/GameObjectComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class SceneManager;
}

// A live Ogre scene for each test (a small window under Xvfb) and the game objects placed in it,
// which go before the scene does.
class RenderTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!LumbraTest::RenderStage::haveDisplay()) {
            GTEST_SKIP() << "needs an X display (the test scripts run this under Xvfb)";
        }
        LumbraTest::RenderStage::Settings settings;
        settings.width = 160;
        settings.height = 120;
        stage = std::make_unique<LumbraTest::RenderStage>(settings);
        scene = stage->getSceneManager();
    }

    void TearDown() override
    {
        objects.clear();
        stage.reset();
    }

    // An object owned by the test, holding component (any family) at position.
    template <class Component>
    Component* place(const std::string& id, Component* component, double x = 0.0, double y = 0.0,
                     double z = 0.0)
    {
        objects.push_back(std::make_unique<Lumbra::GameObject>(id));
        objects.back()->changePosition(x, y, z);
        objects.back()->addGOC(component);
        return component;
    }

    Lumbra::GameObject* ownerOf(const Lumbra::GameObjectComponent* component) const
    {
        return component->getOwner();
    }

    std::unique_ptr<LumbraTest::RenderStage> stage;
    Ogre::SceneManager* scene = nullptr;
    std::vector<std::unique_ptr<Lumbra::GameObject>> objects;
};
