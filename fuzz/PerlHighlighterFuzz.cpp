/*
 * Runs the shared highlighter fuzz check on the Perl highlighter with the raw input.
 */
#include "FuzzHighlighter.h"
#include "highlighters/PerlHighlighter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    return fuzz::FuzzHighlighter<TPerlHighlighter>(Data, Size);
}
