// The page highlighter as the application configures it. Beyond the checks every highlighter
// gets: lines scanned from any scheme's range (and from ranges that name no scheme) give
// contiguous tokens, the same on two instances; and a line without "<", which can hold no
// marker, gives exactly the tokens of the block's own highlighter (or of HTML outside a block).
#include "FuzzHighlighter.h"
#include "highlighters/CssHighlighter.h"
#include "highlighters/HTMLHighlighter.h"
#include "highlighters/JScriptHighlighter.h"
#include "highlighters/PageHighlighter.h"
#include "highlighters/VBScriptHighlighter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::FuzzHighlighter<TPageHighlighter>(Data, Size);
    if (Size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(Data) + 1, Size - 1);

    TPageHighlighter a, b;
    THTMLHighlighter html;
    TJScriptHighlighter js;
    TVBScriptHighlighter vbs;
    TCssHighlighter css;
    TCustomHighlighter* const own[] = {&html, &js, &vbs, &css};
    // The markers of a line set after another one are those a highlighter that never saw the
    // other finds (markers of the line before are taken over up to where the two differ).
    {
        std::string_view previous;
        for (size_t start = 0; start <= text.size();) {
            size_t lf = text.find('\n', start);
            if (lf == std::string_view::npos)
                lf = text.size();
            const std::string_view line = text.substr(start, lf - start);
            start = lf + 1;
            TPageHighlighter fresh;
            a.SetLine(previous, 0);
            a.SetLine(line, 0);
            fresh.SetLine(line, 0);
            Check(a.Markers().size() == fresh.Markers().size());
            for (size_t m = 0; m < fresh.Markers().size(); ++m) {
                const TgmMarker& x = a.Markers()[m];
                const TgmMarker& y = fresh.Markers()[m];
                Check(x.Position == y.Position && x.Length == y.Length && x.Scheme == y.Scheme && x.Open == y.Open &&
                      x.Text == y.Text);
            }
            previous = line;
        }
    }
    const TRange low = Data[0] & 7;
    const TRange ranges[] = {low, 0x10000 | low, 0x20000 | low, 0x30000 | low, 0x40000 | low, 0xFFFF0000u | low};
    for (size_t start = 0; start <= text.size();) {
        size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos)
            lf = text.size();
        const std::string_view line = text.substr(start, lf - start);
        start = lf + 1;
        for (const TRange r : ranges) {
            a.SetRange(r);
            a.SetLine(line, 0);
            const std::vector<fuzz::Token> first = fuzz::Walk(a, line);
            const TRange end = a.GetRange();
            b.SetRange(r);
            b.SetLine(line, 0);
            Check(fuzz::SameTokens(fuzz::Walk(b, line), first));
            Check(b.GetRange() == end);
            const TRange scheme = r >> 16;
            if (line.find('<') == std::string_view::npos && scheme <= 3) {
                TCustomHighlighter& hl = *own[scheme];
                hl.SetRange(scheme == 0 ? r : r & 0xFFFF);
                hl.SetLine(line, 0);
                Check(fuzz::SameTokens(fuzz::Walk(hl, line), first));
                Check(end == (scheme == 0 ? hl.GetRange() : (scheme << 16) | (hl.GetRange() & 0xFFFF)));
            }
        }
    }
    return 0;
}
