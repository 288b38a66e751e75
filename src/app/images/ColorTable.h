#pragma once

#include <cstdint>

// A GIF colour table: up to 256 entries of red, green and blue, and how many of them are used.
struct TColorTable {
    struct TEntry {
        uint8_t Red = 0;
        uint8_t Green = 0;
        uint8_t Blue = 0;
    };
    TEntry Colors[256];
    uint16_t Count = 0;
};

// Sets Count and, for 2, 16 and 256 entries, the standard colours of that size: black and white;
// the sixteen colours of the VGA palette; a grey ramp. Any other count sets only the count.
void SetDefaultColorTable(TColorTable& Table, int Count);
