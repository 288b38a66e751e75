/*
 * Checks that TJScriptHighlighter repeats its tokens when restarted from stored ranges or
 * checkpoints.
 */
#include "FuzzHighlighter.h"
#include "highlighters/JScriptHighlighter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    return fuzz::FuzzHighlighter<TJScriptHighlighter>(Data, Size);
}
