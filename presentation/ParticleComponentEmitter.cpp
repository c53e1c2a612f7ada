/*
 * Constructs and destroys the plain effect entry; the name passed in is kept unchanged.
 */
#include "presentation/ParticleComponentEmitter.h"

#include <utility>

namespace Lumbra {

ParticleComponentEmitter::ParticleComponentEmitter(std::string emitterName)
    : emitterName(std::move(emitterName))
{}

ParticleComponentEmitter::~ParticleComponentEmitter() = default;

} // namespace Lumbra
