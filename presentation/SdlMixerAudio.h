#pragma once

#include <string>

namespace Lumbra {

// Decoded sound data ready to mix; what it holds is the audio layer's business.
struct AudioClip;

// The audio output the sound manager plays through: one mixer with a fixed number of
// channels. Every failing call returns a non-zero code and leaves the library's text in
// lastError(); a closed output plays nothing and reports no error for playback calls.
class SdlMixerAudio {
public:
    enum Code {
        OK = 0,
        ERR_OUTPUT = 1, // no audio device or driver could be opened
        ERR_FILE = 2, // a sound file is missing, unreadable or not a sound
        ERR_NO_CHANNEL = 3, // every channel is busy
    };
    static constexpr int CHANNELS = 32;
    static constexpr int RATE = 44100;

    SdlMixerAudio() = default;
    ~SdlMixerAudio();
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // Without a device, and unless the user named a driver, mixes into SDL's silent driver
    // and still returns the device's error (isOpen() true, isSilent() true).
    Code open();
    void close();
    bool isOpen() const { return opened; }
    bool isSilent() const { return fallback; }
    // The mixer library's version as major * 10000 + minor * 100 + patch.
    static unsigned int version();

    Code load(const std::string& path, AudioClip*& clip);
    void release(AudioClip* clip);
    // channel: where it plays, for the calls below.
    Code play(AudioClip* clip, bool loop, int& channel);
    // Whether that channel still plays that clip (channels are reused once a playback ends).
    bool isPlaying(int channel, const AudioClip* clip) const;
    void setVolume(int channel, float volume);

    const std::string& lastError() const { return error; }

private:
    Code fail(Code code);
    Code openWith(const char* driver);
    static void quitAudio();

    bool opened = false;
    bool fallback = false;
    std::string error;
};

} // namespace Lumbra
