// tarvok-meshgen OUTDIR [BONESDIR]: writes every model of the game (meshes, skeletons, materials)
// and its particle effects (templates, materials, textures) into OUTDIR, and the characters'
// ragdoll bones files into BONESDIR (default: "bones" beside OUTDIR).

#include "BackdropModels.h"
#include "BackgroundModels.h"
#include "EnemyModel.h"
#include "FrontModels.h"
#include "GroundModels.h"
#include "MaterialLibrary.h"
#include "MediaWriter.h"
#include "ParticleEffects.h"
#include "PlayerModel.h"
#include "PropModels.h"
#include "RagdollBones.h"
#include "WallModel.h"

#include <OGRE/OgreException.h>

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: tarvok-meshgen OUTDIR [BONESDIR]\n";
        return 2;
    }
    // The game reads bones files from a resource group of their own, not from the media folder.
    const std::filesystem::path bones = argc == 3
        ? std::filesystem::path(argv[2])
        : (std::filesystem::path(argv[1]) / ".." / "bones").lexically_normal();
    try {
        std::filesystem::create_directories(argv[1]);
        std::filesystem::create_directories(bones);
        RagdollBones::setDirectory(bones.string());
        MediaWriter writer(argv[1]);
        writer.writeMaterials("tarvok.material", MaterialLibrary::script());
        PlayerModel::generate(writer);
        EnemyModel::generate(writer);
        WallModel::generate(writer);
        GroundModels::generate(writer);
        BackgroundModels::generate(writer);
        BackdropModels::generate(writer);
        FrontModels::generate(writer);
        PropModels::generate(writer);
        ParticleEffects::generate(writer);
        std::cout << "tarvok-meshgen: wrote " << writer.writtenFiles().size() << " files to "
                  << argv[1] << " and the ragdoll bones to " << bones.string() << "\n";
    } catch (const Ogre::Exception& e) {
        std::cerr << "tarvok-meshgen: " << e.getFullDescription() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "tarvok-meshgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
