#pragma once

// The row an interlaced image fills after Row: its four passes start at rows 0, 4, 2 and 1 and
// step by 8, 8, 4 and 2. Pass (1 to 4) is the pass Row belongs to and moves on with the rows; a
// pass that has no row below Height is skipped. -1 once the fourth pass is done, so that a decoder
// never waits for a row that does not come (an image of height 0 or 1 included).
int NextInterlacedRow(int Row, int Height, int& Pass);
