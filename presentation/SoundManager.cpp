/*
 * Keeps a map from sound name to loaded clip and turns requests by name into channel calls on the
 * audio system it owns. An entry remembers the channel of its latest playback, so mute and volume
 * first ask whether that channel still plays the entry's clip. Result codes from opening, loading
 * and playing pass through checkAudioResult, which stores the latest and logs failures.
 */
#include "presentation/SoundManager.h"

#include "base/Log.h"
#include "presentation/SdlMixerAudio.h"

#include <cstdio>

template <>
Lumbra::SoundManager* Ogre::Singleton<Lumbra::SoundManager>::msSingleton = nullptr;

namespace Lumbra {

namespace {
const std::string FOOTSTEP = "Footstep";
} // namespace

SoundManager::SoundManager() : system(std::make_unique<SdlMixerAudio>())
{
    version = SdlMixerAudio::version();
    if (!checkAudioResult(system->open()) && system->isSilent())
        Log::warning() << "Sound: no audio device; the game goes on without sound";
}

SoundManager::~SoundManager()
{
    // The entries hold raw clip pointers, so they are released here, while system still exists;
    // members are destroyed only after this body.
    for (auto& named : sounds)
        system->release(named.second.sound);
    sounds.clear();
}

bool SoundManager::checkAudioResult(int code)
{
    result = code;
    if (code == SdlMixerAudio::OK)
        return true;
    Log::warning() << "FMOD error! (" << code << ") " << system->lastError();
    return false;
}

bool SoundManager::hasOutput() const
{
    return system->isOpen();
}

void SoundManager::addSound(const std::string& name, const std::string& path, bool loop)
{
    AudioClip* clip = nullptr;
    // Without an output there is nothing to load into; that was said once at start-up.
    if (system->isOpen())
        checkAudioResult(system->load(path, clip));
    // emplace leaves an existing key alone, so the old entry has to go first. The new entry is
    // added even with a null clip: the name then counts as registered, and playSound returns
    // early.
    auto found = sounds.find(name);
    if (found != sounds.end()) {
        system->release(found->second.sound);
        sounds.erase(found);
    }
    SoundEntry entry;
    entry.sound = clip;
    entry.loop = loop;
    sounds.emplace(name, entry);
}

void SoundManager::playSound(const std::string& name)
{
    auto found = sounds.find(name);
    if (found == sounds.end() || !found->second.sound)
        return;
    SoundEntry& entry = found->second;
    int channel = -1;
    checkAudioResult(system->play(entry.sound, entry.loop, channel));
    entry.channel = channel;
    entry.volume = 1.0f;
    entry.muted = false;
}

SoundManager::SoundEntry* SoundManager::playing(const std::string& name)
{
    auto found = sounds.find(name);
    // The clip is passed along with the channel because the mixer reuses channel numbers for other
    // sounds.
    if (found == sounds.end() || !system->isPlaying(found->second.channel, found->second.sound))
        return nullptr;
    return &found->second;
}

const SoundManager::SoundEntry* SoundManager::getEntry(const std::string& name) const
{
    auto found = sounds.find(name);
    return found == sounds.end() ? nullptr : &found->second;
}

bool SoundManager::isPlaying(const std::string& name) const
{
    const SoundEntry* entry = getEntry(name);
    return entry && system->isPlaying(entry->channel, entry->sound);
}

void SoundManager::apply(const SoundEntry& entry)
{
    // Muting leaves entry.volume alone: a volume of 0.4 set while muted sends 0, and unmuting then
    // sends 0.4.
    system->setVolume(entry.channel, entry.muted ? 0.0f : entry.volume);
}

void SoundManager::setMute(const std::string& name, bool mute)
{
    if (SoundEntry* entry = playing(name)) {
        entry->muted = mute;
        apply(*entry);
    }
}

void SoundManager::setVolume(const std::string& name, double volume)
{
    if (SoundEntry* entry = playing(name)) {
        entry->volume = static_cast<float>(volume);
        apply(*entry);
    }
}

void SoundManager::setWalking(const void* walker, bool walking)
{
    if (walking) {
        walkers.insert(walker);
        setMute(FOOTSTEP, false);
        return;
    }
    // With walkers A and B, stopping A leaves the loop on and stopping B mutes it. erase gives 0
    // for a walker not in the set, so a repeated stop does nothing.
    if (walkers.erase(walker) != 0 && walkers.empty())
        setMute(FOOTSTEP, true);
}

} // namespace Lumbra
