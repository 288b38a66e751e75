#include "PrettyHTML.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "SnipUtil.h"
#include "MarkupScanner.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/ScreenCursor.h"
#include "platform/StringList.h"
#include "platform/TextFormat.h"

namespace {

// The block tags, each counted once per line in its opening form and once in its closing form
// ("<" followed by "/" and the rest); a longer tag name that starts with an entry counts as that
// entry (PRE as P, LINK as LI).
constexpr std::array<std::string_view, 16> OpeningTags = {
    "<TABLE",  "<TR",       "<TD", "<P",  "<SELECT", "<OPTION", "<FORM",   "<HEAD",
    "<SCRIPT", "<FRAMESET", "<UL", "<LI", "<OL",     "<DIV",    "<CENTER", "<SERVER",
};
// Tags after which a new line begins.
constexpr std::array<std::string_view, 21> BreakTerminators = {
    "</TABLE>", "</TR>", "</TD>", "</P>",  "</SELECT>", "</FORM>", "</FRAMESET>",
    "</HEAD>",  "</UL>", "</LI>", "<BR>",  "<TR>",      "<TD>",    "<CENTER>",
    "</H1>",    "</H2>", "</H3>", "</H4>", "</H5>",     "</H6>",   "</CENTER>",
};

constexpr size_t ParagraphTag = 3;                       // "<P" among the block tags
constexpr size_t ParagraphEnd = 3;                       // "</P>" among the terminators
// Script and server elements never count: their opening line belongs to the block it opens.
constexpr uint32_t ScriptTags = (1u << 8) | (1u << 15);  // "<SCRIPT" and "<SERVER"

// S in capitals, in Buffer (at least S's size).
std::string_view Upper(std::string_view S, char* Buffer)
{
    for (size_t k = 0; k < S.size(); ++k)
        Buffer[k] = AsciiUpper(S[k]);
    return {Buffer, S.size()};
}

// What a line holds of the tables, from its scan: the block tags that occur in their opening and
// closing forms (whole names), paragraph starts and ends, where the terminators stand, and the
// brackets in its markup.
struct TTagScan {
    uint32_t Opening = 0;         // bit t: OpeningTags[t] occurs
    uint32_t Closing = 0;         // bit t: the closing form of OpeningTags[t] occurs
    bool ParagraphStart = false;  // a P tag
    bool ParagraphStop = false;   // a P end tag
    bool OpenBracket = false;     // "[" in the line's markup
    bool CloseBracket = false;    // "]" in the line's markup
    struct THit {
        uint32_t Terminator;
        size_t Pos;  // of the tag's "<" in the line
    };
    std::vector<THit> Hits;  // terminators, in the order of their positions

    void Run(std::string_view Line, const TMarkupLine& Scan)
    {
        Opening = Closing = 0;
        ParagraphStart = ParagraphStop = false;
        Hits.clear();
        for (const TMarkupTag& tag : Scan.Tags) {
            // No table entry is longer than 11 characters: longer names and tags need no look.
            char upper[12];
            const size_t nameSize = tag.NameEnd - tag.NameBegin;
            if (nameSize <= 8) {
                const std::string_view name = Upper(Line.substr(tag.NameBegin, nameSize), upper);
                uint32_t& found = tag.Closing ? Closing : Opening;
                for (size_t t = 0; t < OpeningTags.size(); ++t)
                    if (name == OpeningTags[t].substr(1))
                        found |= 1u << t;
                if (name == "P")
                    (tag.Closing ? ParagraphStop : ParagraphStart) = true;
            }
            if (tag.End == std::string_view::npos || tag.End - tag.Begin > 11)
                continue;
            const std::string_view text = Upper(Line.substr(tag.Begin, tag.End - tag.Begin), upper);
            for (size_t k = 0; k < BreakTerminators.size(); ++k)
                if (text == BreakTerminators[k])
                    Hits.push_back({static_cast<uint32_t>(k), tag.Begin});
        }
        Opening &= ~ScriptTags;
        Closing &= ~ScriptTags;
        OpenBracket = CloseBracket = false;
        size_t from = 0;
        auto markup = [&](size_t To) {
            const std::string_view part = Line.substr(from, To - from);
            OpenBracket = OpenBracket || part.find('[') != std::string_view::npos;
            CloseBracket = CloseBracket || part.find(']') != std::string_view::npos;
        };
        for (const TMarkupSpan& kept : Scan.Kept) {
            markup(kept.Begin);
            from = kept.End;
        }
        markup(Line.size());
    }
};

// A line with the places where it is to be broken. The breaks are kept beside the text, never
// written into it, so that no text of the page can be mistaken for one.
struct TBrokenLine {
    std::string Text;
    std::vector<size_t> Breaks;  // ascending offsets into Text; a repeated offset makes an empty line

    void Prepend(std::string_view S, bool BreakAfter)
    {
        Text.insert(0, S);
        for (size_t& b : Breaks)
            b += S.size();
        if (BreakAfter)
            Breaks.insert(Breaks.begin(), S.size());
    }
    void DropFront(size_t N)
    {
        Text.erase(0, N);
        for (size_t& b : Breaks)
            b -= N;
    }
    void BreakAt(size_t Pos) { Breaks.insert(std::upper_bound(Breaks.begin(), Breaks.end(), Pos), Pos); }
    // The line as the lines it is broken into.
    void AppendPieces(std::vector<std::string>& Out) const
    {
        size_t from = 0;
        for (const size_t b : Breaks) {
            Out.emplace_back(Text, from, b - from);
            from = b;
        }
        Out.emplace_back(Text, from);
    }
};

// The text without blanks and control characters at both ends.
std::string_view TrimView(std::string_view S)
{
    size_t from = 0;
    size_t to = S.size();
    while (from < to && static_cast<unsigned char>(S[from]) <= ' ')
        ++from;
    while (to > from && static_cast<unsigned char>(S[to - 1]) <= ' ')
        --to;
    return S.substr(from, to - from);
}

bool IsBlankLine(std::string_view S)
{
    return std::all_of(S.begin(), S.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

bool IsIndentBlank(char c) { return c == ' ' || c == '\t'; }


}  // namespace

bool PrettyFormatLines(TStrings& Lines, const TPrettyHtmlOptions& Options, TPrettyReport* Report)
{
    const int indent = Options.IndentSize;
    const int count = Lines.Count();
    // Lines that are not broken are written back as they are done; those that are wait for the
    // list to be refilled at the end.
    std::vector<std::pair<int, TBrokenLine>> brokenLines;
    TPrettyReport report;
    bool changed = false;

    int depth = 0;
    bool inParagraph = false;
    // A line whose markup holds "[" leaves the lines up to the one holding "]" as they are.
    bool inBracket = false;
    TMarkupScanner scanner;
    TMarkupLine markup;
    TTagScan scan;
    std::vector<size_t> places;
    for (int i = 0; i < count; ++i) {
        const std::string& source = Lines[i];
        scanner.ScanLine(source, markup);
        scan.Run(source, markup);
        // Only a line of markup is re-indented and broken: in one that begins or ends inside a
        // script, a comment, a value or a PRE element, the blanks belong to the page.
        const bool layout = markup.Layout();
        const std::string_view trimmed = TrimView(source);
        const size_t lead = static_cast<size_t>(trimmed.data() - source.data());
        const int d0 = depth;
        const std::string spaces = MakeSpaces(depth * indent);
        TBrokenLine line;
        if (layout) {
            line.Text.reserve(spaces.size() + trimmed.size() + 4);
            line.Text.append(spaces).append(trimmed);
        }
        // The closing paragraph tag put in front of the line.
        size_t prefix = 0;

        if (scan.OpenBracket)
            inBracket = true;

        if (scan.ParagraphStart) {
            if (inParagraph) {
                if (Options.FixParagraphs && layout && !inBracket) {
                    line.Prepend("</P>", true);
                    prefix = 4;
                }
                inParagraph = false;
                --depth;
            } else {
                inParagraph = true;
            }
        }

        if (!inBracket)
            for (size_t t = 0; t < OpeningTags.size(); ++t) {
                if (scan.Opening & (1u << t))
                    ++depth;
                if ((scan.Closing & (1u << t)) || (t == ParagraphTag && prefix > 0))
                    --depth;
            }

        if (scan.CloseBracket)
            inBracket = false;

        if (Options.BreakTerminators && !inBracket && layout) {
            // Places in the trimmed line, with the closing paragraph tag in front of it.
            const size_t upSize = prefix + trimmed.size();
            bool upBrokenAtEnd = false;
            for (size_t k = 0; k < BreakTerminators.size(); ++k) {
                const std::string_view t = BreakTerminators[k];
                places.clear();
                if (k == ParagraphEnd && prefix > 0)
                    places.push_back(0);
                for (const TTagScan::THit& h : scan.Hits)
                    if (h.Terminator == k)
                        places.push_back(prefix + h.Pos - lead);
                if (places.empty())
                    continue;
                // A tag that already ends the line needs no break after it.
                if (places.front() + t.size() == upSize && !upBrokenAtEnd)
                    continue;
                if (places.back() + t.size() == upSize)
                    upBrokenAtEnd = true;
                // Only tags written in capitals in the page are broken.
                for (const size_t q : places) {
                    const size_t at = q < prefix ? q : q + spaces.size();
                    if (line.Text.compare(at, t.size(), t) == 0)
                        line.BreakAt(at + t.size());
                }
            }
        }

        if (scan.ParagraphStop || prefix > 0)
            inParagraph = false;

        if (!layout || inBracket)
            continue;

        // A line that closes a level stands one level further out.
        if (depth < d0 && indent > 0 && line.Text.size() >= static_cast<size_t>(indent) &&
            std::all_of(line.Text.begin(), line.Text.begin() + indent, [](char c) { return c == ' '; }))
            line.DropFront(static_cast<size_t>(indent));

        if (line.Breaks.empty() && line.Text == source)
            continue;
        changed = true;
        const size_t newIndent = std::min(line.Text.find_first_not_of(' ', prefix), line.Text.size()) - prefix;
        if (!trimmed.empty() &&
            std::string_view(source).substr(0, lead) != std::string_view(line.Text).substr(prefix, newIndent))
            ++report.Reindented;
        if (lead + trimmed.size() < source.size())
            ++report.TrailingTrimmed;
        report.Breaks += static_cast<int>(line.Breaks.size()) - (prefix > 0 ? 1 : 0);
        if (prefix > 0)
            ++report.ParagraphsClosed;
        if (!line.Breaks.empty())
            brokenLines.emplace_back(i, std::move(line));
        else
            Lines.Put(i, line.Text);
    }
    if (!brokenLines.empty()) {
        TStringList refill;
        refill.Reserve(count + static_cast<int>(brokenLines.size()) * 2);
        std::vector<std::string> pieces;
        auto next = brokenLines.begin();
        for (int i = 0; i < count; ++i) {
            pieces.clear();
            if (next != brokenLines.end() && next->first == i) {
                next->second.AppendPieces(pieces);
                ++next;
            } else {
                pieces.push_back(Lines[i]);
            }
            for (size_t k = 0; k < pieces.size(); ++k) {
                // A blank first line of the refilled list goes.
                if (i == 0 && k == 0 && IsBlankLine(pieces[k])) {
                    report.BlankFirstLineRemoved = true;
                    continue;
                }
                refill.Add(pieces[k]);
            }
        }
        Lines.Assign(refill);
    }
    if (Report)
        *Report = report;
    return changed;
}

size_t UnindentLength(std::string_view Line, const TMarkupLine& Scan)
{
    if (!Scan.Layout())
        return 0;
    size_t k = 0;
    while (k < Line.size() && IsIndentBlank(Line[k]))
        ++k;
    return k;
}

void UnindentHTMLLines(TStrings& Lines)
{
    TMarkupScanner scanner;
    TMarkupLine markup;
    for (int i = 0; i < Lines.Count(); ++i) {
        const std::string& line = Lines[i];
        scanner.ScanLine(line, markup);
        if (const size_t n = UnindentLength(line, markup); n > 0)
            Lines.Put(i, line.substr(n));
    }
}

int CountUnindentedLines(const TStrings& Lines)
{
    TMarkupScanner scanner;
    TMarkupLine markup;
    int count = 0;
    for (int i = 0; i < Lines.Count(); ++i) {
        scanner.ScanLine(Lines[i], markup);
        if (UnindentLength(Lines[i], markup) > 0)
            ++count;
    }
    return count;
}

std::string DocumentSaveText(const TStrings& Lines, const TTextFormat& Format, bool Unindent)
{
    if (!Unindent)
        return JoinLines(Lines, Format);
    TMarkupScanner scanner;
    TMarkupLine markup;
    return JoinLines(Lines, Format, [&](const std::string& Line) {
        scanner.ScanLine(Line, markup);
        return std::string_view(Line).substr(UnindentLength(Line, markup));
    });
}

bool UnindentOnSaveEnabled()
{
    const ProfileFile settings(SettingsFileName());
    return UnindentOnSaveSetting.Read(settings);
}

void UnindentHTMLFile(const std::string& FileName)
{
    if (!UnindentOnSaveEnabled())
        return;
    const THourGlass hourGlass;
    const std::string bytes = ReadFileBytes(FileName);
    TStringList lines;
    lines.SetText(bytes);
    WriteFileAtomically(FileName, DocumentSaveText(lines, DetectTextFormat(bytes), true));
}
