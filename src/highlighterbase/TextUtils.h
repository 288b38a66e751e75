#pragma once

#include <bitset>
#include <string>
#include <string_view>

#include "platform/Types.h"

// Small stateless routines shared by the editor control.

// A set of 8-bit characters.
using TCharSet = std::bitset<256>;

inline bool InSet(const TCharSet& Set, char C) { return Set.test(static_cast<unsigned char>(C)); }

int MaxOf(int A, int B);
int MinOf(int A, int B);
// Lo when X < Lo; otherwise X when X < Hi, else Hi. Lo is tested first, so Lo > Hi gives Hi for
// any X >= Lo.
int ClampInt(int X, int Lo, int Hi);
void SwapInts(int& A, int& B);

// Points compare in text order: line first, then column.
bool PointBefore(const TPoint& A, const TPoint& B);
TPoint MaxPoint(const TPoint& P1, const TPoint& P2);  // P2 when it lies after P1, else P1
TPoint MinPoint(const TPoint& P1, const TPoint& P2);  // P2 when it lies before P1, else P1

struct TCharsBeforeTab {
    bool Found = false;  // the text holds a tab
    int Count = 0;       // characters before the first tab, or the whole length
};
TCharsBeforeTab CountCharsBeforeTab(std::string_view Text);

// Tab expanders. Columns count from 0; a tab at column K becomes TabWidth - (K mod TabWidth)
// blanks. A text without a tab comes back as the given view itself; otherwise the result is built
// in Buffer (one allocation at most, none when its capacity suffices) and a view of it returned.
using TExpandTabsProc = std::string_view (*)(std::string_view Line, int TabWidth, std::string& Buffer);
std::string_view ExpandTabsOneSpace(std::string_view Line, int TabWidth, std::string& Buffer);
std::string_view ExpandTabsPow2(std::string_view Line, int TabWidth, std::string& Buffer);
std::string_view ExpandTabsAny(std::string_view Line, int TabWidth, std::string& Buffer);
// True exactly for 2, 4, 8, ..., 65536.
bool IsPowerOfTwo(int N);
TExpandTabsProc SelectTabExpander(int TabWidth);
// Convenience for callers that want a string of their own.
std::string ExpandTabs(std::string_view Line, int TabWidth);

// The first position (1-based) from Start to the end of Line whose character is in Chars; 0 when
// none, when Start < 1 or when Start > the length.
int ScanForward(std::string_view Line, int Start, const TCharSet& Chars);
// The first position from Start down to 1 whose character is in Chars; 0 as above.
int ScanBackward(std::string_view Line, int Start, const TCharSet& Chars);

// The length of the longest common start of A and B, compared a block at a time with memcmp, so
// that a line of megabytes changed at its end costs one pass at memory speed.
size_t CommonPrefixLength(std::string_view A, std::string_view B);

// The first character at or after P that is NUL, LF or CR; a null pointer comes back unchanged.
const char* FindLineEnd(const char* P);
