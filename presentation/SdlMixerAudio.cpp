// The sound layer over SDL2_mixer.
#include "presentation/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace Lumbra {

struct AudioClip {
    Mix_Chunk* chunk = nullptr;
};

SdlMixerAudio::~SdlMixerAudio()
{
    close();
}

SdlMixerAudio::Code SdlMixerAudio::fail(Code code)
{
    const char* text = Mix_GetError();
    error = (text && *text) ? text : "unknown error";
    SDL_ClearError();
    return code;
}

SdlMixerAudio::Code SdlMixerAudio::open()
{
    if (opened)
        return OK;
    Code code = openWith(nullptr);
    // No device (a server, a test machine): mix into nothing so that sound keeps time as it
    // would; a driver the user chose is left as chosen.
    if (code != OK && !SDL_getenv("SDL_AUDIODRIVER") && openWith("dummy") == OK) {
        fallback = true;
        return code;
    }
    return code;
}

SdlMixerAudio::Code SdlMixerAudio::openWith(const char* driver)
{
    if (driver)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        const Code code = fail(ERR_OUTPUT);
        quitAudio();
        return code;
    }
    // Small buffers keep effects in step with the picture.
    if (Mix_OpenAudio(RATE, AUDIO_S16SYS, 2, 1024) != 0) {
        const Code code = fail(ERR_OUTPUT);
        quitAudio();
        return code;
    }
    Mix_AllocateChannels(CHANNELS);
    opened = true;
    return OK;
}

void SdlMixerAudio::close()
{
    if (!opened)
        return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    quitAudio();
    opened = false;
    if (fallback)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    fallback = false;
}

void SdlMixerAudio::quitAudio()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Sound is SDL's only user here: what it set up on the side (its D-Bus connection, when an
    // audio server was looked for) goes too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

unsigned int SdlMixerAudio::version()
{
    const SDL_version* v = Mix_Linked_Version();
    return v->major * 10000u + v->minor * 100u + v->patch;
}

SdlMixerAudio::Code SdlMixerAudio::load(const std::string& path, AudioClip*& clip)
{
    clip = nullptr;
    if (!opened) {
        error = "the audio output is not open";
        return ERR_OUTPUT;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    // Closed here: the library leaks the file on some failures when asked to close it.
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file)
        SDL_RWclose(file);
    if (!chunk) {
        // The library's text alone does not say which file.
        fail(ERR_FILE);
        if (error.find(path) == std::string::npos)
            error = path + ": " + error;
        return ERR_FILE;
    }
    clip = new AudioClip{chunk};
    return OK;
}

void SdlMixerAudio::release(AudioClip* clip)
{
    if (!clip)
        return;
    if (opened) {
        // A chunk must not be freed while a channel still mixes it.
        for (int c = 0; c < CHANNELS; ++c)
            if (Mix_GetChunk(c) == clip->chunk)
                Mix_HaltChannel(c);
        Mix_FreeChunk(clip->chunk);
    }
    delete clip;
}

SdlMixerAudio::Code SdlMixerAudio::play(AudioClip* clip, bool loop, int& channel)
{
    channel = -1;
    if (!opened || !clip)
        return OK;
    channel = Mix_PlayChannel(-1, clip->chunk, loop ? -1 : 0);
    if (channel < 0)
        return fail(ERR_NO_CHANNEL);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    return OK;
}

bool SdlMixerAudio::isPlaying(int channel, const AudioClip* clip) const
{
    return opened && clip && channel >= 0 && channel < CHANNELS && Mix_Playing(channel) != 0 &&
        Mix_GetChunk(channel) == clip->chunk;
}

void SdlMixerAudio::setVolume(int channel, float volume)
{
    if (!opened || channel < 0 || channel >= CHANNELS)
        return;
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
}

} // namespace Lumbra
