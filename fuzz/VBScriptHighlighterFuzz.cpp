/*
 * Runs the shared highlighter fuzz check on the VBScript highlighter with the raw input.
 */
#include "FuzzHighlighter.h"
#include "highlighters/VBScriptHighlighter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    return fuzz::FuzzHighlighter<TVBScriptHighlighter>(Data, Size);
}
