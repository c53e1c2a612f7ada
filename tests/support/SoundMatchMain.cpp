// Tells which sound effects a captured game session mixed, and when:
//   tarvok-soundmatch [--peel] CAPTURE.raw SOUNDDIR NAME [NAME...]
// CAPTURE.raw is what SDL_AUDIODRIVER=disk wrote; each NAME is SOUNDDIR/NAME.wav (or SOUNDDIR/NAME
// when it ends in .wav already). NAME@SECONDS looks for the first SECONDS of the sound only: for
// music longer than the capture. With --peel, each sound found is taken out of the capture
// before the next NAME is looked for: effects that start together (a hurt, its pickup and the
// new start) can each be found once the others are gone. The mix at full volume is an exact sum,
// so what is taken out is exactly what was added.
#include "tests/support/PcmSignal.h"
#include "tests/support/SoundMatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

using TarvokTest::PcmSignal;
using TarvokTest::SoundMatch;

namespace {

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() &&
        text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// SOUNDDIR/NAME[.wav], cut to its first SECONDS for NAME@SECONDS.
PcmSignal readReference(const std::string& directory, const std::string& name)
{
    const std::size_t at = name.find('@');
    const std::string file = name.substr(0, at);
    PcmSignal sound =
        PcmSignal::readWav(directory + "/" + file + (endsWith(file, ".wav") ? "" : ".wav"));
    if (at == std::string::npos)
        return sound;
    const double seconds = std::stod(name.substr(at + 1));
    const auto keep =
        std::min(sound.size(), static_cast<std::size_t>(seconds * sound.sampleRate()));
    std::vector<float> head(sound.samples().begin(),
                            sound.samples().begin() + std::ptrdiff_t(keep));
    return PcmSignal(std::move(head), sound.sampleRate());
}

PcmSignal without(const PcmSignal& capture, const PcmSignal& sound,
                  const std::vector<SoundMatch::Match>& found)
{
    std::vector<float> rest = capture.samples();
    for (const SoundMatch::Match& m : found) {
        const auto start = static_cast<std::size_t>(std::lround(m.seconds * capture.sampleRate()));
        for (std::size_t i = 0; i < sound.size() && start + i < rest.size(); ++i)
            rest[start + i] -= sound.samples()[i];
    }
    return PcmSignal(std::move(rest), capture.sampleRate());
}

void print(const std::string& name, const std::vector<SoundMatch::Match>& found)
{
    std::printf("%s: %zu", name.c_str(), found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        std::printf("%s%.2f", i == 0 ? " at " : " ", found[i].seconds);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    const bool peel = argc > 1 && std::strcmp(argv[1], "--peel") == 0;
    const int first = peel ? 2 : 1;
    if (argc < first + 3) {
        std::fprintf(stderr, "usage: %s [--peel] CAPTURE.raw SOUNDDIR NAME [NAME...]\n", argv[0]);
        return 2;
    }
    try {
        PcmSignal capture = PcmSignal::readRawStereo(argv[first]);
        std::printf("capture: %.2f seconds, rms %.4f\n", capture.seconds(), capture.rms());

        // Every file first: a name that cannot be read is said before any matching.
        std::vector<std::pair<std::string, PcmSignal>> references;
        std::size_t longest = 0;
        bool allRead = true;
        for (int i = first + 2; i < argc; ++i) {
            try {
                references.emplace_back(argv[i], readReference(argv[first + 1], argv[i]));
                longest = std::max(longest, references.back().second.size());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "tarvok-soundmatch: %s: %s\n", argv[i], e.what());
                allRead = false;
            }
        }

        // Cut into blocks once, for the longest reference, unless the capture changes.
        SoundMatch match(capture, longest);
        for (const auto& [name, sound] : references) {
            std::vector<SoundMatch::Match> found;
            try {
                found = match.matches(sound);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "tarvok-soundmatch: %s: %s\n", name.c_str(), e.what());
                allRead = false;
                continue;
            }
            print(name, found);
            if (peel && !found.empty()) {
                capture = without(capture, sound, found);
                match = SoundMatch(capture, longest);
            }
        }
        return allRead ? 0 : 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvok-soundmatch: %s\n", e.what());
        return 2;
    }
}
