#pragma once

#include <string>

class MediaWriter;

// The game's particle effects: soft sprite textures (particle_*.png), their materials
// (tarvok_particles.material) and the templates the game instantiates (tarvok.particle). The
// templates use only the ParticleFX plug-in's emitters and affectors and the billboard renderer,
// so the game must load Plugin_ParticleFX before it parses the media folder.
class ParticleEffects {
public:
    static void generate(MediaWriter& writer);
    static std::string materialScript();
    static std::string particleScript();
};
