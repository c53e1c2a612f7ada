#pragma once
#include "ui/ContentFiles.h"

#include <string>
#include <vector>

namespace Ogre {
class RaySceneQuery;
class RenderWindow;
class SceneManager;
} // namespace Ogre

namespace Lumbra {

class WebPageUI;
class BulletScene;
class GameObject;
class SideScrollingCamera;

// The entity editor and the level editor behind their pages: lists of templates, levels and
// blocks; a content file's text shown in the page, saved and run again; a game object kind shown
// on a stage apart from the level; and objects and blocks picked in the level with the mouse.
// Texts reach the pages as view properties only, and every path a page gives is checked against
// the content folders before it is read or written.
class EditorPages {
public:
    static constexpr double STAGE_X = -16200;
    static constexpr double STAGE_Y = 2200;
    static constexpr double STAGE_Z = -1000;
    // The placeholder terrain that the stage stands beside.
    static constexpr const char* PLACEHOLDER_TERRAIN = "dummyentityterrain";

    EditorPages(WebPageUI& ui, Ogre::SceneManager* sceneManager, SideScrollingCamera* camera,
                BulletScene* physicsScene, Ogre::RenderWindow* window);
    ~EditorPages();
    EditorPages(const EditorPages&) = delete;
    EditorPages& operator=(const EditorPages&) = delete;

    // Acts on an editor callback; false for any other name.
    bool handle(const std::string& name, const std::vector<std::string>& arguments);
    // A left button released at (x, y) in the window: picks while a pick mode is on. True when
    // the release was taken for a pick.
    bool mouseReleased(int x, int y);

    bool isEntityPicking() const { return entityPick; }
    bool isBlockPicking() const { return blockPick; }
    GameObject* getEditorObject() const { return editorObject; }
    const std::string& getEntityFileName() const { return entityFileName; }
    // The stage's object is part of the editors, not of a level: the level's end leaves it.
    void forgetLevel();

private:
    using Arguments = std::vector<std::string>;
    std::string view() const;
    void tell(const std::string& property, const std::string& value, const char* function);
    void message(const std::string& text);
    void showFile(const std::string& path);
    void list(const std::string& view, const char* directoryKey, const char* extensionKey,
              const char* property, const char* function);
    std::string contentPath(const char* directoryKey, const char* extensionKey,
                            const std::string& name) const;

    void beginEntityEditor();
    void beginLevelEditor();
    void entityEditorBack();
    void loadEntityFromFile(const Arguments& arguments);
    void createTemplate(const Arguments& arguments);
    void loadCurrentLevel();
    void loadNamed(const Arguments& arguments, const char* directoryKey, const char* extensionKey);
    void save(const Arguments& arguments, const char* savedLine);
    void reloadEntity();
    // Runs the kind's file again and shows it on the stage, then rebuilds its objects in the
    // loaded blocks; a file that fails or a kind that builds nothing keeps the old kind.
    void reloadKind(const std::string& kind, const std::string& done);
    int rebuildInLevel(const std::string& kind);
    // The same for a level block file: its loaded blocks are built again in their places.
    void reloadBlocks(const std::string& file, const std::string& done);
    void toggleEntityPick();
    void toggleBlockPick();
    void reloadLevel();

    // Shows kind N on the stage; false (the old object kept) when it cannot be built.
    bool showOnStage(const std::string& kind);
    void destroyEditorObject();
    void pick(int x, int y);

    WebPageUI& ui;
    Ogre::SceneManager* sceneManager;
    SideScrollingCamera* camera;
    BulletScene* physicsScene;
    Ogre::RenderWindow* window;
    ContentFiles files;

    GameObject* savedCameraTarget = nullptr;
    GameObject* editorObject = nullptr;
    bool firstEditorObject = true;
    std::string entityFileName;
    bool entityPick = false;
    bool blockPick = false;
    Ogre::RaySceneQuery* rayQuery = nullptr;
};

} // namespace Lumbra
