#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "highlighterbase/CustomHighlighter.h"
#include "platform/StringList.h"

// The core of orvane-tokdump, shared with its test and the scan benchmark.

enum class TTokDumpLang { Unknown, Html, Css, Js, Vbs, Perl, Php, Page };
TTokDumpLang TokDumpLangFromName(std::string_view Name);
// The highlighter for a language, configured as the application configures it; null for a
// language whose highlighter does not exist yet (and for Unknown).
std::unique_ptr<TCustomHighlighter> CreateTokDumpHighlighter(TTokDumpLang Lang);

struct TTokDumpTotals {
    size_t Lines = 0;
    size_t Tokens = 0;
    size_t Bytes = 0;  // line text scanned, line ends not counted
};

// Scans Lines as an editor does when a document is assigned (reset range, then every line from the
// range stored for it), then runs the highlighter over every line as painting drives it. With
// TabWidth >= 0 the painted text has its tabs expanded as painting expands them; with a negative
// TabWidth the text is scanned as stored. Writes the rows of every line to Out unless Out is null.
TTokDumpTotals TokDump(TCustomHighlighter& Highlighter, const TStrings& Lines, int TabWidth, std::FILE* Out);
