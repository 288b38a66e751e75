/*
 * Fills a colour table with built-in colours, chosen by the requested number of entries.
 */
#include "ColorTable.h"

namespace {

constexpr TColorTable::TEntry SixteenColors[16] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {128, 128, 128}, {192, 192, 192}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

}  // namespace

void SetDefaultColorTable(TColorTable& Table, int Count)
{
    // Entries past the new count keep what they held before.
    Table.Count = static_cast<uint16_t>(Count);
    switch (Count) {
    case 2:
        Table.Colors[0] = {0, 0, 0};
        Table.Colors[1] = {255, 255, 255};
        break;
    case 16:
        for (int i = 0; i < 16; ++i)
            Table.Colors[i] = SixteenColors[i];
        break;
    case 256:
        // Entry i gets i in all three channels: 0 is black, 128 a middle grey, 255 white.
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<uint8_t>(i);
            Table.Colors[i] = {v, v, v};
        }
        break;
    default:
        break;
    }
}
