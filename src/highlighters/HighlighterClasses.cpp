/*
 * Registers seven highlighter classes by type, one template call each and in a fixed order; a
 * further language needs its header included here and a line of its own in the function.
 */
#include "HighlighterClasses.h"

#include "CssHighlighter.h"
#include "HTMLHighlighter.h"
#include "JScriptHighlighter.h"
#include "MultiHighlighter.h"
#include "PHPHighlighter.h"
#include "PerlHighlighter.h"
#include "VBScriptHighlighter.h"
#include "highlighterbase/HighlighterList.h"

void RegisterHighlighterClasses()
{
    RegisterHighlighterClass<THTMLHighlighter>();
    RegisterHighlighterClass<TJScriptHighlighter>();
    RegisterHighlighterClass<TCssHighlighter>();
    RegisterHighlighterClass<TVBScriptHighlighter>();
    RegisterHighlighterClass<TPerlHighlighter>();
    RegisterHighlighterClass<TPHPHighlighter>();
    RegisterHighlighterClass<TMultiHighlighter>();
}
