#pragma once

#include <OGRE/OgreSingleton.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Lumbra {

class SdlMixerAudio;
struct AudioClip;

// The game's named sounds: each is loaded once and played by name from anywhere.
//
// Every play starts a new playback (earlier ones go on); mute and volume act on the most
// recent playback only, and do nothing once it has ended. A looping sound plays until muted
// or the game ends. No failure ends the game: a missing file or a machine without audio
// prints "FMOD error! (code) text" once, and that sound (or all sound) stays silent.
class SoundManager : public Ogre::Singleton<SoundManager> {
public:
    struct SoundEntry {
        AudioClip* sound = nullptr; // none when the file could not be loaded
        bool loop = false;
        int channel = -1; // of the last playback; -1 until first played
        float volume = 1.0f;
        bool muted = false;
    };

    SoundManager();
    virtual ~SoundManager();

    // Replaces an entry of the same name.
    void addSound(const std::string& name, const std::string& path, bool loop);
    void playSound(const std::string& name);
    void setMute(const std::string& name, bool mute);
    void setVolume(const std::string& name, double volume);

    // The one footstep loop is shared by every walker: it sounds while at least one walks.
    void setWalking(const void* walker, bool walking);

    bool isRegistered(const std::string& name) const { return sounds.count(name) != 0; }
    // Whether the last playback of name is still going (muted or not).
    bool isPlaying(const std::string& name) const;
    const SoundEntry* getEntry(const std::string& name) const;
    bool hasOutput() const;
    int getResult() const { return result; }
    unsigned int getVersion() const { return version; }

private:
    // Prints the error line for any result but success; the game goes on.
    bool checkAudioResult(int code);
    // The entry whose last playback is still going, or none.
    SoundEntry* playing(const std::string& name);
    void apply(const SoundEntry& entry);

    int result = 0;
    std::unique_ptr<SdlMixerAudio> system;
    unsigned int version = 0;
    std::map<std::string, SoundEntry> sounds;
    std::set<const void*> walkers;
};

} // namespace Lumbra
