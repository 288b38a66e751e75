#pragma once

#include <cstdint>

// A linear congruential sequence: seed := seed x 134775813 + 1 (mod 2^32), each draw in
// 0..Range-1 being (Range x seed) div 2^32.
class TRandomSequence {
public:
    int Next(int Range);

    uint32_t Seed = 0;
};

// The program's one sequence, 0 when the program starts and never reseeded: the names the button
// and check box dialogs propose ("Button0", "Submit3", ...) follow each other through it.
TRandomSequence& ProgramRandom();
