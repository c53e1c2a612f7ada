/*
 * While active, swaps the buffer of std::cout for a discarding one, flushing pending output first,
 * and restores it on destruction.
 */
#include "CoutSilencer.h"

namespace StrovaBench {

CoutSilencer::CoutSilencer(bool active) : saved(nullptr)
{
    if (active) {
        std::cout.flush();
        saved = std::cout.rdbuf(&sink);
    }
}

CoutSilencer::~CoutSilencer()
{
    if (saved)
        std::cout.rdbuf(saved);
}

} // namespace StrovaBench
