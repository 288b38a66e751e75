/*
 * Turns lines of text into a listing of highlighter tokens, or into bare totals. A language name
 * is mapped to an enum value, the enum value to a new highlighter, and TokDump drives that
 * highlighter over the lines twice. The first pass works out the range in which each line starts;
 * the second tokenizes each line from its stored range. Rows collect in a local buffer that is
 * written to the caller's stream in pieces and emptied when TokDump returns.
 */
#include "TokDump.h"

#include <vector>

#include "ToolText.h"

#include "highlighterbase/TextUtils.h"
#include "highlighters/CssHighlighter.h"
#include "highlighters/HTMLHighlighter.h"
#include "highlighters/JScriptHighlighter.h"
#include "highlighters/PHPHighlighter.h"
#include "highlighters/PageHighlighter.h"
#include "highlighters/PerlHighlighter.h"
#include "highlighters/VBScriptHighlighter.h"

// The match is exact and case-sensitive, so "HTML" gives Unknown.
TTokDumpLang TokDumpLangFromName(std::string_view Name)
{
    if (Name == "html")
        return TTokDumpLang::Html;
    if (Name == "css")
        return TTokDumpLang::Css;
    if (Name == "js")
        return TTokDumpLang::Js;
    if (Name == "vbs")
        return TTokDumpLang::Vbs;
    if (Name == "perl")
        return TTokDumpLang::Perl;
    if (Name == "php")
        return TTokDumpLang::Php;
    if (Name == "page")
        return TTokDumpLang::Page;
    return TTokDumpLang::Unknown;
}

std::unique_ptr<TCustomHighlighter> CreateTokDumpHighlighter(TTokDumpLang Lang)
{
    switch (Lang) {
    case TTokDumpLang::Html:
        return std::make_unique<THTMLHighlighter>();
    case TTokDumpLang::Css:
        return std::make_unique<TCssHighlighter>();
    case TTokDumpLang::Js:
        return std::make_unique<TJScriptHighlighter>();
    case TTokDumpLang::Vbs:
        return std::make_unique<TVBScriptHighlighter>();
    case TTokDumpLang::Perl:
        return std::make_unique<TPerlHighlighter>();
    case TTokDumpLang::Php:
        return std::make_unique<TPHPHighlighter>();
    case TTokDumpLang::Page:
        return std::make_unique<TPageHighlighter>();
    default:
        return nullptr;
    }
}

namespace {

// Output goes through one buffer written out in large pieces: a dump of a big file prints millions
// of short rows.
class TOutBuffer {
public:
    explicit TOutBuffer(std::FILE* F) : FFile(F) { FText.reserve(1 << 16); }
    // Writes the tail that never reached the size limit. The stream itself stays open, as it
    // belongs to the caller.
    ~TOutBuffer() { Flush(); }
    std::string& Text() { return FText; }
    // Called once per line rather than per token, so the text can grow past 65536 bytes by the
    // rows of one line before it is written.
    void MaybeFlush()
    {
        if (FText.size() >= (1 << 16))
            Flush();
    }
    void Flush()
    {
        if (!FText.empty())
            std::fwrite(FText.data(), 1, FText.size(), FFile);
        FText.clear();
    }

private:
    std::FILE* FFile;
    std::string FText;
};

void AppendRangeHeader(std::string& Out, size_t LineNo, TRange Range)
{
    char buf[48];
    const int n = std::snprintf(buf, sizeof buf, "#%zu %08x\n", LineNo, static_cast<unsigned>(Range));
    Out.append(buf, static_cast<size_t>(n));
}

}  // namespace

TTokDumpTotals TokDump(TCustomHighlighter& Highlighter, const TStrings& Lines, int TabWidth, std::FILE* Out)
{
    TTokDumpTotals totals;
    const int count = Lines.Count();
    totals.Lines = static_cast<size_t>(count);
    // Leaves before ranges[0] is touched, which would not exist for an empty list.
    if (count == 0)
        return totals;

    // The start range of every line, as the editor stores them when a document is assigned.
    std::vector<TRange> ranges(static_cast<size_t>(count));
    Highlighter.ResetRange();
    ranges[0] = Highlighter.GetRange();
    for (int i = 1; i < count; ++i) {
        Highlighter.SetRange(ranges[static_cast<size_t>(i - 1)]);
        // This pass reads the text as stored, even when the second pass expands tabs.
        Highlighter.SetLine(Lines[i - 1], i - 1);
        Highlighter.NextToEndOfLine();
        ranges[static_cast<size_t>(i)] = Highlighter.GetRange();
    }

    // Every line as painting reads it.
    const TExpandTabsProc expand = TabWidth >= 0 ? SelectTabExpander(TabWidth) : nullptr;
    // Declared outside the loop so that its storage is reused from line to line and outlives the
    // view being tokenized.
    std::string expanded;
    std::unique_ptr<TOutBuffer> out;
    if (Out)
        out = std::make_unique<TOutBuffer>(Out);
    for (int i = 0; i < count; ++i) {
        const std::string_view stored = Lines[i];
        // Counted before tab expansion, so the byte total is the same for every TabWidth.
        totals.Bytes += stored.size();
        const std::string_view text = expand ? expand(stored, TabWidth, expanded) : std::string_view(stored);
        const TRange range = ranges[static_cast<size_t>(i)];
        if (out)
            AppendRangeHeader(out->Text(), static_cast<size_t>(i) + 1, range);
        // Each line restarts from its stored range instead of what the previous line left behind.
        // The range is set before the line, in the same order as in the first pass.
        Highlighter.SetRange(range);
        Highlighter.SetLine(text, i);
        if (!out) {
            // Counting only: the count stays in a register rather than being stored per token.
            size_t tokens = 0;
            for (; !Highlighter.EndOfLine(); Highlighter.Next())
                ++tokens;
            totals.Tokens += tokens;
            continue;
        }
        while (!Highlighter.EndOfLine()) {
            ++totals.Tokens;
            std::string& o = out->Text();
            o += std::to_string(Highlighter.GetTokenPos());
            o += '\t';
            // A token may come without an attribute; a '-' then keeps the row at three
            // tab-separated columns.
            const THighlighterAttributes* attr = Highlighter.GetTokenAttribute();
            if (attr)
                o += attr->Name();
            else
                o += '-';
            o += '\t';
            // Escaping keeps tabs and line breaks inside a token from being taken for column or
            // row ends.
            o += EscapeToolText(Highlighter.GetToken());
            o += '\n';
            Highlighter.Next();
        }
        out->MaybeFlush();
    }
    return totals;
}
