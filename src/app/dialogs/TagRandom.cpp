/*
 * Draws repeatable pseudo-random numbers from a 32-bit seed.
 */
#include "TagRandom.h"

int TRandomSequence::Next(int Range)
{
    // Unsigned overflow supplies the mod 2^32.
    Seed = Seed * 134775813u + 1u;
    return static_cast<int>((static_cast<uint64_t>(static_cast<uint32_t>(Range)) * Seed) >> 32);
}

TRandomSequence& ProgramRandom()
{
    static TRandomSequence sequence;
    return sequence;
}
