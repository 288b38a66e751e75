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
#include "platform/SysUtils.h"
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

// One run of Pretty HTML over a list. The depth, the open paragraph and the bracketed stretch
// carry from line to line; FormatLine takes each line through the steps below, in their order.
class TPrettyFormatter {
public:
    TPrettyFormatter(TStrings& Lines, const TPrettyHtmlOptions& Options) : FLines(Lines), FOptions(Options) {}

    // Formats every line, then refills the list when lines were broken. True when the text changed.
    bool Run(TPrettyReport& Report)
    {
        const int count = FLines.Count();
        for (int i = 0; i < count; ++i)
            FormatLine(i);
        Refill(count);
        Report = FReport;
        return FChanged;
    }

private:
    // One line on its way through the steps.
    struct TLineWork {
        explicit TLineWork(const std::string& Line) : Source(Line) {}

        const std::string& Source;
        std::string_view Trimmed;  // Source without blanks and control characters at both ends
        size_t Lead = 0;           // where Trimmed starts in Source
        size_t Indent = 0;         // the blanks put in front of Trimmed
        int DepthBefore = 0;
        // A line of markup, whose blanks are layout; in one that begins or ends inside a script,
        // a comment, a value or a PRE element they belong to the page, and it keeps its text.
        bool Layout = false;
        size_t Prefix = 0;  // the length of the closing paragraph tag put in front of the line
        TBrokenLine Out;
    };

    void FormatLine(int I)
    {
        const std::string& source = FLines[I];
        FScanner.ScanLine(source, FMarkup);
        FScan.Run(source, FMarkup);
        TLineWork w(source);
        TrimAndIndent(w);
        // From a line whose markup holds "[" to the one holding "]", the tags are not counted and
        // the lines before that last one keep their text.
        if (FScan.OpenBracket)
            FInBracket = true;
        ApplyParagraphRule(w);
        if (!FInBracket)
            CountDepth(w);
        if (FScan.CloseBracket)
            FInBracket = false;
        if (FOptions.BreakTerminators && !FInBracket && w.Layout)
            BreakAfterTerminators(w);
        if (FScan.ParagraphStop || w.Prefix > 0)
            FInParagraph = false;
        if (!w.Layout || FInBracket)
            return;
        Outdent(w);
        WriteBack(I, w);
    }

    // Trim and indent: the line loses the white space at both ends and stands behind depth x
    // IndentSize blanks, the depth it starts at. Other control characters stay: in markup they
    // belong to a name or to the text. Content the page keeps is never trimmed.
    void TrimAndIndent(TLineWork& W) const
    {
        W.Layout = FMarkup.Layout();
        size_t from = 0;
        size_t to = W.Source.size();
        while (from < to && IsMarkupSpace(W.Source[from]))
            ++from;
        while (to > from && IsMarkupSpace(W.Source[to - 1]))
            --to;
        if (!FMarkup.Kept.empty()) {
            from = std::min(from, FMarkup.Kept.front().Begin);
            to = std::max(to, FMarkup.Kept.back().End);
        }
        W.Trimmed = std::string_view(W.Source).substr(from, to - from);
        W.Lead = from;
        W.DepthBefore = FDepth;
        const std::string spaces = MakeSpaces(FDepth * FOptions.IndentSize);
        W.Indent = spaces.size();
        if (W.Layout) {
            W.Out.Text.reserve(spaces.size() + W.Trimmed.size() + 4);
            W.Out.Text.append(spaces).append(W.Trimmed);
        }
    }

    // Paragraph rule: a paragraph that starts while one is open closes that one, a level out. With
    // FixParagraphs, on a line that is rewritten, "</P>" and a break go in front of the line.
    void ApplyParagraphRule(TLineWork& W)
    {
        if (!FScan.ParagraphStart)
            return;
        if (!FInParagraph) {
            FInParagraph = true;
            return;
        }
        // The closing tag goes in only where the line begins in page text, not inside a tag.
        if (FOptions.FixParagraphs && W.Layout && !FInBracket && FMarkup.StartsInText) {
            W.Out.Prepend("</P>", true);
            W.Prefix = 4;
        }
        FInParagraph = false;
        --FDepth;
    }

    // Depth count: every block tag the line opens goes a level in, every one it closes a level
    // out; the closing paragraph tag put in front counts as closing one.
    void CountDepth(const TLineWork& W)
    {
        for (size_t t = 0; t < OpeningTags.size(); ++t) {
            if (FScan.Opening & (1u << t))
                ++FDepth;
            if ((FScan.Closing & (1u << t)) || (t == ParagraphTag && W.Prefix > 0))
                --FDepth;
        }
    }

    // Terminator breaks: the line is broken after the block-ending tags written in capitals.
    void BreakAfterTerminators(TLineWork& W)
    {
        // Places in the trimmed line, with the closing paragraph tag in front of it.
        const size_t upSize = W.Prefix + W.Trimmed.size();
        bool upBrokenAtEnd = false;
        for (size_t k = 0; k < BreakTerminators.size(); ++k) {
            const std::string_view t = BreakTerminators[k];
            FPlaces.clear();
            if (k == ParagraphEnd && W.Prefix > 0)
                FPlaces.push_back(0);
            for (const TTagScan::THit& h : FScan.Hits)
                if (h.Terminator == k)
                    FPlaces.push_back(W.Prefix + h.Pos - W.Lead);
            if (FPlaces.empty())
                continue;
            // A tag that already ends the line needs no break after it.
            if (FPlaces.front() + t.size() == upSize && !upBrokenAtEnd)
                continue;
            if (FPlaces.back() + t.size() == upSize)
                upBrokenAtEnd = true;
            // Only tags written in capitals in the page are broken.
            for (const size_t q : FPlaces) {
                const size_t at = q < W.Prefix ? q : q + W.Indent;
                if (W.Out.Text.compare(at, t.size(), t) == 0)
                    W.Out.BreakAt(at + t.size());
            }
        }
    }

    // Outdent: a line that closes a level stands one level further out.
    void Outdent(TLineWork& W) const
    {
        const int indent = FOptions.IndentSize;
        if (FDepth < W.DepthBefore && indent > 0 && W.Out.Text.size() >= static_cast<size_t>(indent) &&
            IsAllSpaces(std::string_view(W.Out.Text).substr(0, static_cast<size_t>(indent))))
            W.Out.DropFront(static_cast<size_t>(indent));
    }

    // Write back: a line whose text changed is put into the list at once, or, when it was broken,
    // kept for the refill; the report counts what changed.
    void WriteBack(int I, TLineWork& W)
    {
        TBrokenLine& line = W.Out;
        if (line.Breaks.empty() && line.Text == W.Source)
            return;
        FChanged = true;
        const size_t newIndent =
            std::min(line.Text.find_first_not_of(' ', W.Prefix), line.Text.size()) - W.Prefix;
        if (!W.Trimmed.empty() &&
            std::string_view(W.Source).substr(0, W.Lead) != std::string_view(line.Text).substr(W.Prefix, newIndent))
            ++FReport.Reindented;
        if (W.Lead + W.Trimmed.size() < W.Source.size())
            ++FReport.TrailingTrimmed;
        FReport.Breaks += static_cast<int>(line.Breaks.size()) - (W.Prefix > 0 ? 1 : 0);
        if (W.Prefix > 0)
            ++FReport.ParagraphsClosed;
        if (!line.Breaks.empty())
            FBrokenLines.emplace_back(I, std::move(line));
        else
            FLines.Put(I, line.Text);
    }

    // Refill: when lines were broken, the list is assigned anew from the pieces, without a blank
    // first line.
    void Refill(int Count)
    {
        if (FBrokenLines.empty())
            return;
        TStringList refill;
        refill.Reserve(Count + static_cast<int>(FBrokenLines.size()) * 2);
        std::vector<std::string> pieces;
        auto next = FBrokenLines.begin();
        for (int i = 0; i < Count; ++i) {
            pieces.clear();
            if (next != FBrokenLines.end() && next->first == i) {
                next->second.AppendPieces(pieces);
                ++next;
            } else {
                pieces.push_back(FLines[i]);
            }
            for (size_t k = 0; k < pieces.size(); ++k) {
                if (i == 0 && k == 0 && std::all_of(pieces[k].begin(), pieces[k].end(), IsMarkupSpace)) {
                    FReport.BlankFirstLineRemoved = true;
                    continue;
                }
                refill.Add(pieces[k]);
            }
        }
        FLines.Assign(refill);
    }

    TStrings& FLines;
    const TPrettyHtmlOptions& FOptions;
    int FDepth = 0;
    bool FInParagraph = false;
    bool FInBracket = false;
    TMarkupScanner FScanner;
    TMarkupLine FMarkup;
    TTagScan FScan;
    std::vector<size_t> FPlaces;
    // Broken lines by their index, in order, until the refill.
    std::vector<std::pair<int, TBrokenLine>> FBrokenLines;
    TPrettyReport FReport;
    bool FChanged = false;
};

}  // namespace

bool PrettyFormatLines(TStrings& Lines, const TPrettyHtmlOptions& Options, TPrettyReport* Report)
{
    TPrettyReport report;
    const bool changed = TPrettyFormatter(Lines, Options).Run(report);
    if (Report)
        *Report = report;
    return changed;
}

size_t UnindentLength(std::string_view Line, const TMarkupLine& Scan)
{
    return Scan.Layout() ? LeadingBlanksAndTabs(Line) : 0;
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
