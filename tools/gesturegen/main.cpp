// tarvok-gesturegen OUTPUT SEED COUNT: draws COUNT strokes of every spell with a simulated
// mouse hand and writes them as the game's gesture file; prints how to draw each spell.

#include "Spells.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

bool parseNumber(const char* text, unsigned long long max, unsigned long long& value)
{
    const std::string s(text);
    // Digits alone are accepted, so "-1" is refused here instead of wrapping round in stoull. The
    // 19-digit cap keeps stoull from overflowing: the largest 19-digit number is still below 2^64.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 19)
        return false;
    value = std::stoull(s);
    return value <= max;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned long long seed = 0;
    unsigned long long count = 0;
    // The count is bounded to 1 to 10000 before the later cast to int, so that cast cannot lose
    // anything.
    if (argc != 4 || !parseNumber(argv[2], ~0ull, seed) || !parseNumber(argv[3], 10000, count) ||
        count < 1) {
        std::cerr
            << "usage: tarvok-gesturegen OUTPUT SEED COUNT   (COUNT examples per gesture, 1 to "
               "10000)\n";
        return 2;
    }
    try {
        const std::filesystem::path output(argv[1]);
        // A bare file name has no parent path, so there is no directory to create.
        if (output.has_parent_path())
            std::filesystem::create_directories(output.parent_path());
        const int perSpell = static_cast<int>(count);
        const std::string text = GestureGen::gestureFile(
            GestureGen::drawSpells(GestureGen::recordingHand(), seed, perSpell), seed, perSpell);
        std::ofstream file(output, std::ios::binary);
        file << text;
        // Closing flushes the buffered text, so the check below catches a failed flush as well as
        // a failed open.
        file.close();
        if (!file)
            throw std::runtime_error("cannot write " + output.string());
        // The hints come after the file has been written, so a failed run prints none.
        for (const GestureGen::Spell& spell : GestureGen::spells())
            std::cout << spell.name << ": " << spell.hint << "\n";
    } catch (const std::exception& e) {
        std::cerr << "tarvok-gesturegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
