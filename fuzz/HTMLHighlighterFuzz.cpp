/*
 * Fuzzes THTMLHighlighter with the shared checks; the first byte picks a start range, not text.
 */
#include "FuzzHighlighter.h"
#include "highlighters/HTMLHighlighter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    return fuzz::FuzzHighlighter<THTMLHighlighter>(Data, Size);
}
