// Pretty HTML on any page, with options from the first byte: no crash, and every byte of the
// page's content (values, script, style and text-area content, comments, server blocks, PRE
// text) is still there, in order; a second run changes no kept content either.
#include "FuzzMarkup.h"
#include "app/PrettyHTML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    TPrettyHtmlOptions options;
    options.IndentSize = Data[0] & 7;
    options.FixParagraphs = (Data[0] & 8) != 0;
    options.BreakTerminators = (Data[0] & 16) != 0;
    TStringList lines;
    lines.SetText(std::string_view(reinterpret_cast<const char*>(Data) + 1, Size - 1));
    const std::string before = fuzz::KeptContent(lines, false);
    TPrettyReport report;
    const bool changed = PrettyFormatLines(lines, options, &report);
    if (fuzz::KeptContent(lines, false) != before)
        fuzz::Fail("Pretty HTML changed kept content");
    if (!changed && (report.Breaks > 0 || report.ParagraphsClosed > 0))
        fuzz::Fail("a reported change without a change");
    PrettyFormatLines(lines, options);
    if (fuzz::KeptContent(lines, false) != before)
        fuzz::Fail("a second Pretty HTML changed kept content");
    return 0;
}
