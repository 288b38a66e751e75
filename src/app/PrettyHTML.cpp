#include "PrettyHTML.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "SnipUtil.h"
#include "platform/CodePage.h"
#include "platform/ProfileFile.h"
#include "platform/ScreenCursor.h"
#include "platform/StringList.h"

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

bool Contains(std::string_view S, std::string_view Sub) { return S.find(Sub) != std::string_view::npos; }

constexpr size_t ParagraphTag = 3;                       // "<P" among the block tags
constexpr size_t ParagraphEnd = 3;                       // "</P>" among the terminators
constexpr uint32_t ScriptTags = (1u << 8) | (1u << 15);  // "<SCRIPT" and "<SERVER"

// What one pass over the "<" of an upper-cased line finds of the tables: the block tags that
// occur in their opening and closing forms, paragraph starts and ends, and where the terminators
// stand. (Every entry begins with "<", so an entry occurs in the line exactly where a "<" is
// followed by the rest of it.)
struct TTagScan {
    uint32_t Opening = 0;         // bit t: OpeningTags[t] occurs
    uint32_t Closing = 0;         // bit t: the closing form of OpeningTags[t] occurs
    bool ParagraphStart = false;  // "<P>" or "<P "
    bool ParagraphStop = false;   // "</P>" or "</P "
    struct THit {
        uint32_t Terminator;
        size_t Pos;
    };
    std::vector<THit> Hits;  // terminators, in the order of their positions

    void Run(std::string_view Up)
    {
        Opening = Closing = 0;
        ParagraphStart = ParagraphStop = false;
        Hits.clear();
        for (size_t p = Up.find('<'); p != std::string_view::npos; p = Up.find('<', p + 1)) {
            const bool closing = p + 1 < Up.size() && Up[p + 1] == '/';
            const std::string_view rest = Up.substr(p + 1 + (closing ? 1 : 0));
            if (rest.empty())
                continue;
            uint32_t& found = closing ? Closing : Opening;
            for (size_t t = 0; t < OpeningTags.size(); ++t) {
                const std::string_view name = OpeningTags[t].substr(1);
                if (rest.front() == name.front() && rest.starts_with(name))
                    found |= 1u << t;
            }
            if (rest.size() >= 2 && rest[0] == 'P' && (rest[1] == '>' || rest[1] == ' '))
                (closing ? ParagraphStop : ParagraphStart) = true;
            for (size_t k = 0; k < BreakTerminators.size(); ++k) {
                const std::string_view t = BreakTerminators[k];
                const bool closes = t[1] == '/';
                const std::string_view name = t.substr(closes ? 2 : 1);
                if (closes == closing && rest.front() == name.front() && rest.starts_with(name))
                    Hits.push_back({static_cast<uint32_t>(k), p});
            }
        }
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

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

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

bool OpensScript(std::string_view Up) { return Contains(Up, "<SCRIPT") || Contains(Up, "<SERVER"); }
bool ClosesScript(std::string_view Up) { return Contains(Up, "</SCRIPT") || Contains(Up, "</SERVER"); }

}  // namespace

bool PrettyFormatLines(TStrings& Lines, const TPrettyHtmlOptions& Options)
{
    const int indent = Options.IndentSize;
    const int count = Lines.Count();
    // Lines that are not broken are written back as they are done; those that are wait for the
    // list to be refilled at the end.
    std::vector<std::pair<int, TBrokenLine>> brokenLines;
    bool changed = false;

    int depth = 0;
    bool inParagraph = false;
    bool inScript = false;
    TTagScan scan;
    std::vector<size_t> places;
    std::string up;
    for (int i = 0; i < count; ++i) {
        const std::string_view trimmed = TrimView(Lines[i]);
        up.assign(trimmed);
        for (char& c : up)
            c = AsciiUpper(c);
        scan.Run(up);
        const int d0 = depth;
        const std::string spaces = MakeSpaces(depth * indent);
        TBrokenLine line;
        line.Text.reserve(spaces.size() + trimmed.size() + 4);
        line.Text.append(spaces).append(trimmed);
        // The closing paragraph tag put in front of the line, in the line and in its upper-cased
        // form alike.
        size_t prefix = 0;

        if ((scan.Opening & ScriptTags) || Contains(up, "["))
            inScript = true;

        if (scan.ParagraphStart) {
            if (inParagraph) {
                if (Options.FixParagraphs) {
                    line.Prepend("</P>", true);
                    prefix = 4;
                }
                inParagraph = false;
                --depth;
            } else {
                inParagraph = true;
            }
        }

        if (!inScript)
            for (size_t t = 0; t < OpeningTags.size(); ++t) {
                if (scan.Opening & (1u << t))
                    ++depth;
                if ((scan.Closing & (1u << t)) || (t == ParagraphTag && prefix > 0))
                    --depth;
            }

        if ((scan.Closing & ScriptTags) || Contains(up, "]"))
            inScript = false;

        if (Options.BreakTerminators && !inScript) {
            const size_t upSize = prefix + up.size();
            bool upBrokenAtEnd = false;
            for (size_t k = 0; k < BreakTerminators.size(); ++k) {
                const std::string_view t = BreakTerminators[k];
                places.clear();
                if (k == ParagraphEnd && prefix > 0)
                    places.push_back(0);
                for (const TTagScan::THit& h : scan.Hits)
                    if (h.Terminator == k)
                        places.push_back(prefix + h.Pos);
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

        // A line that closes a level stands one level further out.
        if (depth < d0 && indent > 0 && line.Text.size() >= static_cast<size_t>(indent) &&
            std::all_of(line.Text.begin(), line.Text.begin() + indent, [](char c) { return c == ' '; }))
            line.DropFront(static_cast<size_t>(indent));

        // Lines from the one that opens a script block up to the one before its closing line
        // keep their text.
        if (inScript)
            continue;
        if (!line.Breaks.empty()) {
            brokenLines.emplace_back(i, std::move(line));
        } else if (Lines[i] != line.Text) {
            Lines.Put(i, line.Text);
            changed = true;
        }
    }
    if (brokenLines.empty())
        return changed;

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
        for (size_t k = 0; k < pieces.size(); ++k)
            // A blank first line of the refilled list goes.
            if (i > 0 || k > 0 || !IsBlankLine(pieces[k]))
                refill.Add(pieces[k]);
    }
    Lines.Assign(refill);
    return true;
}

void UnindentHTMLLines(TStrings& Lines)
{
    bool inScript = false;
    for (int i = 0; i < Lines.Count(); ++i) {
        const std::string up = UpperCase(Lines[i]);
        if (OpensScript(up))
            inScript = true;
        if (!inScript) {
            const std::string& line = Lines[i];
            if (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
                Lines.Put(i, TrimLeadingBlanks(line));
        }
        if (ClosesScript(up))
            inScript = false;
    }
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
    TStringList lines;
    lines.LoadFromFile(FileName);
    UnindentHTMLLines(lines);
    lines.SaveToFile(FileName);
}
