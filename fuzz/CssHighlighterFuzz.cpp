/*
 * Runs the shared token, range and checkpoint checks on TCssHighlighter, aborting on a mismatch.
 */
#include "FuzzHighlighter.h"
#include "highlighters/CssHighlighter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    return fuzz::FuzzHighlighter<TCssHighlighter>(Data, Size);
}
