/*
 * Puts TPHPHighlighter through the shared checks; empty input returns 0 before any scan.
 */
#include "FuzzHighlighter.h"
#include "highlighters/PHPHighlighter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    return fuzz::FuzzHighlighter<TPHPHighlighter>(Data, Size);
}
