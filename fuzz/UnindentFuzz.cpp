// The unindent on save on any page: the bytes a save writes equal the lines unindented one by one
// and joined, no kept content changes, the text with the indentation taken out is the same text
// apart from leading blanks and tabs, and a second unindent changes nothing.
#include "FuzzMarkup.h"
#include "app/PrettyHTML.h"
#include "platform/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    TStringList lines;
    lines.SetText(bytes);
    const TTextFormat format = DetectTextFormat(bytes);
    const std::string saved = DocumentSaveText(lines, format, true);

    TStringList unindented;
    unindented.Assign(lines);
    UnindentHTMLLines(unindented);
    if (JoinLines(unindented, format) != saved)
        fuzz::Fail("the save text differs from the unindented lines");
    if (fuzz::KeptContent(unindented, false) != fuzz::KeptContent(lines, false))
        fuzz::Fail("the unindent changed kept content");
    if (unindented.Count() != lines.Count())
        fuzz::Fail("the unindent changed the number of lines");
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string_view a = lines[i];
        const std::string_view b = unindented[i];
        if (b.size() > a.size() || a.compare(a.size() - b.size(), b.size(), b) != 0 ||
            a.find_first_not_of(" \t") < a.size() - b.size())
            fuzz::Fail("the unindent took more than leading blanks and tabs");
    }
    TStringList again;
    again.Assign(unindented);
    UnindentHTMLLines(again);
    if (again.ToVector() != unindented.ToVector())
        fuzz::Fail("a second unindent changed the text");
    if (format.OtherLineBreaks == 0 && JoinLines(lines, format) != bytes)
        fuzz::Fail("a text with one kind of line end did not join back to its bytes");
    return 0;
}
