#include "PrettyHTML.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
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
// The deepest level a line is indented to: far beyond the nesting of real pages.
constexpr int MaxDepth = 64;
constexpr size_t ParagraphEnd = 3;                       // "</P>" among the terminators
// The end of the body or of the whole page closes whatever the page left open.
constexpr std::array<std::string_view, 2> DocumentEndTags = {"BODY", "HTML"};
// Headings close an open paragraph, as the blocks do.
constexpr std::array<std::string_view, 6> HeadingTags = {"H1", "H2", "H3", "H4", "H5", "H6"};
// Script and server elements never count: their opening line belongs to the block it opens.
constexpr uint32_t ScriptTags = (1u << 8) | (1u << 15);  // "<SCRIPT" and "<SERVER"

// A tag name of at most 8 characters held as a number and its length, so that the tables are
// searched by comparing numbers: every tag of every line is looked up in them.
struct TPackedName {
    uint64_t Text = 0;
    size_t Size = 0;
    bool operator==(const TPackedName&) const = default;
};

// S (at most 8 characters) in capitals, packed.
constexpr TPackedName PackUpper(std::string_view S)
{
    TPackedName p;
    p.Size = S.size();
    for (size_t k = 0; k < S.size(); ++k)
        p.Text |= static_cast<uint64_t>(static_cast<unsigned char>(AsciiUpper(S[k]))) << (8 * k);
    return p;
}

// Every tag name of the two tables, with what it is in each: which block tag (its bit for
// OpeningTags), and which terminator its opening and its closing tag make (indexes into
// BreakTerminators, -1 for none). A tag is looked up once, by its name, for both tables. Entry 0
// stands for every other name.
struct TTagName {
    TPackedName Name;
    uint32_t BlockBit = 0;
    bool Paragraph = false;
    bool DocumentEnd = false;
    bool Heading = false;
    int8_t OpeningTerminator = -1;
    int8_t ClosingTerminator = -1;
};
constexpr size_t MaxTagNames =
    1 + OpeningTags.size() + BreakTerminators.size() + DocumentEndTags.size() + HeadingTags.size();
struct TTagNames {
    std::array<TTagName, MaxTagNames> Entries{};
    size_t Count = 1;

    constexpr TTagName& Of(std::string_view Name)
    {
        const TPackedName packed = PackUpper(Name);
        for (size_t e = 1; e < Count; ++e)
            if (Entries[e].Name == packed)
                return Entries[e];
        Entries[Count].Name = packed;
        return Entries[Count++];
    }
};
constexpr TTagNames TagNames = [] {
    TTagNames names;
    for (size_t t = 0; t < OpeningTags.size(); ++t) {
        TTagName& entry = names.Of(OpeningTags[t].substr(1));
        entry.BlockBit = 1u << t;
        entry.Paragraph = t == ParagraphTag;
    }
    for (size_t k = 0; k < BreakTerminators.size(); ++k) {
        const std::string_view t = BreakTerminators[k];
        const bool closing = t[1] == '/';
        const std::string_view name = t.substr(closing ? 2 : 1, t.size() - (closing ? 3 : 2));
        (closing ? names.Of(name).ClosingTerminator : names.Of(name).OpeningTerminator) = static_cast<int8_t>(k);
    }
    for (const std::string_view name : DocumentEndTags)
        names.Of(name).DocumentEnd = true;
    for (const std::string_view name : HeadingTags)
        names.Of(name).Heading = true;
    return names;
}();
static_assert(TagNames.Count < 255);

// The names are found through a small hash table (open addressing, each slot an entry's index,
// 0 when free): one or two comparisons a tag.
constexpr size_t KeySlotCount = 128;
constexpr size_t KeySlot(const TPackedName& Name)
{
    const uint64_t mixed = (Name.Text ^ Name.Size) * 0x9E3779B97F4A7C15u;
    return static_cast<size_t>(mixed >> 57);
}
constexpr std::array<uint8_t, KeySlotCount> TagNameSlots = [] {
    std::array<uint8_t, KeySlotCount> slots{};
    for (size_t e = 1; e < TagNames.Count; ++e) {
        size_t slot = KeySlot(TagNames.Entries[e].Name);
        while (slots[slot] != 0)
            slot = (slot + 1) % KeySlotCount;
        slots[slot] = static_cast<uint8_t>(e);
    }
    return slots;
}();

// The entry of TagNames for Name; entry 0 when it holds none.
const TTagName& FindTagName(const TPackedName& Name)
{
    for (size_t slot = KeySlot(Name); TagNameSlots[slot] != 0; slot = (slot + 1) % KeySlotCount) {
        const TTagName& entry = TagNames.Entries[TagNameSlots[slot]];
        if (entry.Name == Name)
            return entry;
    }
    return TagNames.Entries[0];
}

// The number of bits set, in a few arithmetic steps: the build targets no processor with a
// bit-count instruction, so std::popcount is a library call, and it runs twice a line.
constexpr int BitCount(uint32_t Bits)
{
    Bits = Bits - ((Bits >> 1) & 0x55555555u);
    Bits = (Bits & 0x33333333u) + ((Bits >> 2) & 0x33333333u);
    return static_cast<int>((((Bits + (Bits >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}
static_assert(BitCount(0) == 0 && BitCount(1) == 1 && BitCount(0xFFFFFFFFu) == 32 && BitCount(0x80008001u) == 3);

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
    uint32_t HitKinds = 0;   // bit k: BreakTerminators[k] is among the hits
    // The tags that elements left open are followed by, in the order of their positions: the
    // first opening and the first closing tag of each block tag (the ones the depth counts), the
    // first heading and the first end tag of the body or the page.
    struct TEvent {
        uint8_t Tag;  // index into OpeningTags, DocumentEndEvent or HeadingEvent
        bool Closing;
        size_t Pos;  // of the tag's "<" in the line
    };
    static constexpr uint8_t DocumentEndEvent = OpeningTags.size();
    static constexpr uint8_t HeadingEvent = OpeningTags.size() + 1;
    std::vector<TEvent> Events;

    void Run(std::string_view Line, const TMarkupLine& Scan)
    {
        Opening = Closing = 0;
        ParagraphStart = ParagraphStop = false;
        Hits.clear();
        HitKinds = 0;
        Events.clear();
        bool documentEnd = false;
        bool heading = false;
        for (const TMarkupTag& tag : Scan.Tags) {
            // No table holds a name longer than 8 characters: longer names need no look.
            const size_t nameSize = tag.NameEnd - tag.NameBegin;
            if (nameSize > 8)
                continue;
            const TTagName& entry = FindTagName(PackUpper(Line.substr(tag.NameBegin, nameSize)));
            // An element written empty ("<p/>", as XHTML pages have them) opens nothing.
            if (!tag.Closing && tag.End != std::string_view::npos && tag.End >= tag.NameEnd + 2 &&
                Line[tag.End - 2] == '/')
                continue;
            uint32_t& counted = tag.Closing ? Closing : Opening;
            if ((counted & entry.BlockBit) == 0 && entry.BlockBit != 0)
                Events.push_back({static_cast<uint8_t>(std::countr_zero(entry.BlockBit)), tag.Closing, tag.Begin});
            counted |= entry.BlockBit;
            if (entry.DocumentEnd && tag.Closing && !documentEnd) {
                documentEnd = true;
                Events.push_back({DocumentEndEvent, true, tag.Begin});
            }
            if (entry.Heading && !tag.Closing && !heading) {
                heading = true;
                Events.push_back({HeadingEvent, false, tag.Begin});
            }
            if (entry.Paragraph)
                (tag.Closing ? ParagraphStop : ParagraphStart) = true;
            // Every terminator is a bare tag: its ">" follows the name at once, so that the tag's
            // text is known from its name and whether it closes.
            const int terminator = tag.Closing ? entry.ClosingTerminator : entry.OpeningTerminator;
            if (terminator < 0 || tag.End == std::string_view::npos || tag.End != tag.NameEnd + 1)
                continue;
            Hits.push_back({static_cast<uint32_t>(terminator), tag.Begin});
            HitKinds |= 1u << terminator;
        }
        Opening &= ~ScriptTags;
        Closing &= ~ScriptTags;
        OpenBracket = CloseBracket = false;
        // Most lines hold no bracket at all: one look over the whole line settles them.
        if (Line.find('[') == std::string_view::npos && Line.find(']') == std::string_view::npos)
            return;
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
    // Adds the line to Out as the lines it is broken into.
    void AddPieces(TStrings& Out) const
    {
        const std::string_view text = Text;
        size_t from = 0;
        for (const size_t b : Breaks) {
            Out.Add(text.substr(from, b - from));
            from = b;
        }
        Out.Add(text.substr(from));
    }
};

// Elements whose end tag a page may leave out, as most pages do: paragraphs, list items, options,
// table rows and cells. The level the depth count gave one of them is taken back where a browser
// closes it: at the next one at its level, at the end of the element around it, at the end of the
// body or the page, and for a paragraph also at the start of a list, table, form, division,
// centred block or heading. Without that, every item left open would indent the rest of the page
// one level deeper. A page that closes them itself never meets these rules. Each list, select,
// table, form, division and centred block keeps the items opened in it apart from those around
// it, so that a list inside a list item does not close that item.
class TOpenElements {
public:
    // The levels taken back by one line, and how many of them by the tag the line begins with:
    // that line stands at the level left.
    struct TTaken {
        int Total = 0;
        int AtLineStart = 0;
        // A paragraph tag of the line found a paragraph still open, and closed it.
        bool ParagraphClosedByParagraph = false;
    };

    TOpenElements() { FFrames.push_back({NoContainer, 0}); }

    TTaken Follow(const std::vector<TTagScan::TEvent>& Events, size_t LineStart)
    {
        TTaken taken;
        for (const TTagScan::TEvent& e : Events) {
            const int n = Follow(e);
            if (e.Tag == ParagraphTag && !e.Closing && n > 0)
                taken.ParagraphClosedByParagraph = true;
            taken.Total += n;
            if (e.Pos == LineStart)
                taken.AtLineStart += n;
        }
        return taken;
    }

private:
    // The elements, each a bit.
    enum : uint8_t { Paragraph = 1, ListItem = 2, Option = 4, Row = 8, Cell = 16 };
    static constexpr uint8_t NoContainer = 0xFF;
    // Containers left open pile up on a broken page; the oldest are forgotten.
    static constexpr size_t MaxFrames = 256;

    struct TFrame {
        uint8_t Container;  // index into OpeningTags
        uint8_t Open;       // the elements counted in here and not closed yet
        // A paragraph here was closed by what followed it: an end tag the page still gives it
        // has had its level taken already.
        bool ParagraphClosed = false;
    };

    static constexpr uint8_t ElementOf(uint8_t Tag)
    {
        switch (Tag) {
        case 1: return Row;
        case 2: return Cell;
        case 3: return Paragraph;
        case 5: return Option;
        case 11: return ListItem;
        default: return 0;
        }
    }
    // TABLE, SELECT, FORM, UL, OL, DIV, CENTER.
    static constexpr bool IsContainer(uint8_t Tag)
    {
        return Tag == 0 || Tag == 4 || Tag == 6 || Tag == 10 || Tag == 12 || Tag == 13 || Tag == 14;
    }
    // The containers a paragraph cannot hold: all but SELECT.
    static constexpr bool EndsParagraph(uint8_t Tag) { return IsContainer(Tag) && Tag != 4; }
    // What the start of an element closes in its container: the one before it, and what that
    // one held (a new row closes the last cell, a new item the paragraph in the last item).
    static constexpr uint8_t ClosedByStart(uint8_t Element)
    {
        switch (Element) {
        case ListItem: return ListItem | Paragraph;
        case Row: return Row | Cell | Paragraph;
        case Cell: return Cell | Paragraph;
        default: return Element;
        }
    }
    // What the end tag of an element closes besides it.
    static constexpr uint8_t ClosedByEnd(uint8_t Element)
    {
        switch (Element) {
        case ListItem: return Paragraph;
        case Row: return Cell | Paragraph;
        case Cell: return Paragraph;
        default: return 0;
        }
    }

    static int TakeBack(TFrame& F, uint8_t Elements)
    {
        const uint8_t taken = F.Open & Elements;
        F.ParagraphClosed = F.ParagraphClosed || (taken & Paragraph) != 0;
        F.Open &= static_cast<uint8_t>(~Elements);
        return BitCount(taken);
    }

    // The levels one tag takes back (-1: gives one back).
    int Follow(const TTagScan::TEvent& E)
    {
        if (E.Tag == TTagScan::DocumentEndEvent)
            return CloseAll();
        if (E.Tag == TTagScan::HeadingEvent)
            return TakeBack(FFrames.back(), Paragraph);
        if (const uint8_t element = ElementOf(E.Tag); element != 0)
            return E.Closing ? EndElement(element) : StartElement(element);
        if (IsContainer(E.Tag))
            return E.Closing ? EndContainer(E.Tag) : StartContainer(E.Tag);
        return 0;
    }

    int CloseAll()
    {
        int n = 0;
        for (TFrame& f : FFrames)
            n += TakeBack(f, 0xFF);
        FFrames.resize(1);
        return n;
    }

    int StartElement(uint8_t Element)
    {
        TFrame& f = FFrames.back();
        const int n = TakeBack(f, ClosedByStart(Element));
        f.Open |= Element;
        if (Element == Paragraph)
            f.ParagraphClosed = false;
        return n;
    }

    // Closed by the page itself: the nearest one open.
    int EndElement(uint8_t Element)
    {
        for (size_t k = FFrames.size(); k-- > 0;)
            if (FFrames[k].Open & Element) {
                FFrames[k].Open &= static_cast<uint8_t>(~Element);
                return TakeBack(FFrames[k], ClosedByEnd(Element));
            }
        return Element == Paragraph ? EndClosedParagraph() : 0;
    }

    // The end tag of a paragraph already closed by a block counts for nothing: the depth count
    // takes a level for it, which is given back here.
    int EndClosedParagraph()
    {
        for (size_t k = FFrames.size(); k-- > 0;)
            if (FFrames[k].ParagraphClosed) {
                FFrames[k].ParagraphClosed = false;
                return -1;
            }
        return 0;
    }

    int StartContainer(uint8_t Tag)
    {
        const int n = EndsParagraph(Tag) ? TakeBack(FFrames.back(), Paragraph) : 0;
        if (FFrames.size() >= MaxFrames)
            FFrames.erase(FFrames.begin() + 1);
        FFrames.push_back({Tag, 0});
        return n;
    }

    // The end of a container closes what is open in it, and in the containers inside it that the
    // page did not close.
    int EndContainer(uint8_t Tag)
    {
        for (size_t k = FFrames.size(); k-- > 1;)
            if (FFrames[k].Container == Tag) {
                int n = 0;
                for (size_t j = k; j < FFrames.size(); ++j)
                    n += TakeBack(FFrames[j], 0xFF);
                FFrames.resize(k);
                return n;
            }
        return 0;
    }

    std::vector<TFrame> FFrames;  // the root first
};

// One run of Pretty HTML over a list. The depth, the open paragraph and the bracketed stretch
// carry from line to line; FormatLine takes each line through the steps below, in their order.
// The result is written into a list of its own in one pass, from the first line that changes on,
// and replaces the lines at the end; a page that is pretty already is not copied.
class TPrettyFormatter {
public:
    TPrettyFormatter(TStrings& Lines, const TPrettyHtmlOptions& Options) : FLines(&Lines), FOptions(Options) {}
    // Lines are fed one by one (Feed), and every line goes into the output.
    explicit TPrettyFormatter(const TPrettyHtmlOptions& Options) : FOptions(Options), FWriting(true) {}

    // Formats every line, then puts the result in the list. True when the text changed.
    bool Run(TPrettyReport& Report)
    {
        const int count = FLines->Count();
        for (int i = 0; i < count; ++i) {
            const std::string_view source = (*FLines)[i];
            FScanner.ScanLine(source, FMarkup);
            FormatLine(i, source, FMarkup);
        }
        return Finish(*FLines, Report);
    }

    // The next line, with its scan when the caller has it (Scan, from the scan state Before to
    // After); a scan from another state than the one reached here is not taken.
    void Feed(std::string_view Line, const TMarkupLine* Scan, const TMarkupState& Before, const TMarkupState& After)
    {
        if (Scan && FScanner.State() == Before) {
            FScanner.SetState(After);
        } else {
            FScanner.ScanLine(Line, FMarkup);
            Scan = &FMarkup;
        }
        FormatLine(FFed++, Line, *Scan);
    }

    // Puts the result in Lines when the text changed, and always after lines were fed; true when
    // the text changed.
    bool Finish(TStrings& Lines, TPrettyReport& Report)
    {
        if (FChanged) {
            // Where lines were broken, the page does not begin with a blank line.
            if (FReport.Breaks + FReport.ParagraphsClosed > 0 && FOut.Count() > 0 &&
                std::all_of(FOut[0].begin(), FOut[0].end(), IsMarkupSpace)) {
                FOut.Delete(0);
                FReport.BlankFirstLineRemoved = true;
            }
        }
        if (FChanged || !FLines)
            Lines.Assign(std::move(FOut));
        Report = FReport;
        return FChanged;
    }

private:
    // One line on its way through the steps; one of them is reused from line to line, so that its
    // buffers are too.
    struct TLineWork {
        void Reset(std::string_view Line)
        {
            Source = Line;
            Trimmed = {};
            Lead = Indent = Prefix = 0;
            DepthBefore = 0;
            Layout = false;
            Out.Text.clear();
            Out.Breaks.clear();
        }

        std::string_view Source;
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

    void FormatLine(int I, std::string_view Source, const TMarkupLine& Markup)
    {
        FLineScan = &Markup;
        FScan.Run(Source, Markup);
        TLineWork& w = FWork;
        w.Reset(Source);
        // From a line whose markup holds "[" to the one holding "]", the tags are not counted and
        // the lines before that last one keep their text.
        if (FScan.OpenBracket)
            FInBracket = true;
        FindTrimmed(w);
        TOpenElements::TTaken taken;
        if (!FInBracket)
            taken = FOpenElements.Follow(FScan.Events, w.Lead);
        Indent(w, taken.AtLineStart);
        ApplyParagraphRule(w, taken.ParagraphClosedByParagraph);
        if (!FInBracket)
            CountDepth(taken.Total);
        if (FScan.CloseBracket)
            FInBracket = false;
        if (FOptions.BreakTerminators && !FInBracket && w.Layout)
            BreakAfterTerminators(w);
        if (FScan.ParagraphStop || w.Prefix > 0)
            FInParagraph = false;
        if (!w.Layout || FInBracket) {
            Keep(Source);
            return;
        }
        Outdent(w);
        WriteBack(I, w);
    }

    // Trim: the line loses the white space at both ends. Other control characters stay: in
    // markup they belong to a name or to the text. Content the page keeps is never trimmed.
    void FindTrimmed(TLineWork& W) const
    {
        const TMarkupLine& markup = *FLineScan;
        W.Layout = markup.Layout();
        size_t from = 0;
        size_t to = W.Source.size();
        while (from < to && IsMarkupSpace(W.Source[from]))
            ++from;
        while (to > from && IsMarkupSpace(W.Source[to - 1]))
            --to;
        if (!markup.Kept.empty()) {
            from = std::min(from, markup.Kept.front().Begin);
            to = std::max(to, markup.Kept.back().End);
        }
        W.Trimmed = W.Source.substr(from, to - from);
        W.Lead = from;
    }

    // Indent: the trimmed line stands behind depth x IndentSize blanks, the depth it starts at,
    // less the levels that the tag it begins with closes.
    void Indent(TLineWork& W, int TakenAtStart) const
    {
        W.DepthBefore = std::max(0, FDepth - std::max(0, TakenAtStart));
        W.Indent = static_cast<size_t>(std::max(0, W.DepthBefore * FOptions.IndentSize));
        if (W.Layout)
            W.Out.Text.append(W.Indent, ' ').append(W.Trimmed);
    }

    // Paragraph rule: a paragraph that starts while one is open closes that one (its level is
    // taken back with the other elements left open). With FixParagraphs, on a line that is
    // rewritten and begins with the paragraph tag, "</P>" and a break go in front of the line;
    // a paragraph tag further on in a line would cut the sentence before it in two. Only a
    // paragraph still open gets the closing tag: one that a list, table, heading or the end of
    // its container closed already would become an empty paragraph of its own.
    void ApplyParagraphRule(TLineWork& W, bool StillOpen)
    {
        if (!FScan.ParagraphStart)
            return;
        if (!FInParagraph) {
            FInParagraph = true;
            return;
        }
        if (FOptions.FixParagraphs && StillOpen && W.Layout && !FInBracket && BeginsWithParagraph(W)) {
            W.Out.Prepend("</P>", true);
            W.Prefix = 4;
        }
        FInParagraph = false;
    }

    // The line begins in page text, and the first thing in it is a paragraph's opening tag.
    bool BeginsWithParagraph(const TLineWork& W) const
    {
        const TMarkupLine& markup = *FLineScan;
        if (!markup.StartsInText || markup.Tags.empty())
            return false;
        const TMarkupTag& first = markup.Tags.front();
        return first.Begin == W.Lead && !first.Closing && TagNameIs(W.Source, first, "P");
    }

    // Depth count: every block tag the line opens goes a level in, every one it closes a level
    // out, and the levels of the elements it closed implicitly are taken back. The depth stays
    // between 0 and MaxDepth, so that no page, however broken, indents its lines without end.
    void CountDepth(int Taken)
    {
        FDepth = std::clamp(FDepth - Taken + BitCount(FScan.Opening) - BitCount(FScan.Closing), 0, MaxDepth);
    }

    // Terminator breaks: the line is broken after the block-ending tags written in capitals.
    void BreakAfterTerminators(TLineWork& W)
    {
        // Places in the trimmed line, with the closing paragraph tag in front of it.
        const size_t upSize = W.Prefix + W.Trimmed.size();
        bool upBrokenAtEnd = false;
        // Only the terminators the line holds (and the paragraph end put in front) have places.
        for (uint32_t kinds = FScan.HitKinds | (W.Prefix > 0 ? 1u << ParagraphEnd : 0u); kinds != 0;
             kinds &= kinds - 1) {
            const size_t k = static_cast<size_t>(std::countr_zero(kinds));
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

    // Write back: a line whose text changed is written as it now stands, or as the lines it was
    // broken into; the report counts what changed.
    void WriteBack(int I, TLineWork& W)
    {
        TBrokenLine& line = W.Out;
        if (line.Breaks.empty() && line.Text == W.Source) {
            Keep(W.Source);
            return;
        }
        StartWriting(I);
        FChanged = true;
        const size_t newIndent =
            std::min(line.Text.find_first_not_of(' ', W.Prefix), line.Text.size()) - W.Prefix;
        if (!W.Trimmed.empty() && W.Source.substr(0, W.Lead) != std::string_view(line.Text).substr(W.Prefix, newIndent))
            ++FReport.Reindented;
        if (W.Lead + W.Trimmed.size() < W.Source.size())
            ++FReport.TrailingTrimmed;
        FReport.Breaks += static_cast<int>(line.Breaks.size()) - (W.Prefix > 0 ? 1 : 0);
        if (W.Prefix > 0)
            ++FReport.ParagraphsClosed;
        line.AddPieces(FOut);
    }

    // A line that keeps its text: written as it is once the output has begun.
    void Keep(std::string_view Source)
    {
        if (FWriting)
            FOut.Add(Source);
    }

    // The first change: the lines before it go into the output unchanged.
    void StartWriting(int I)
    {
        if (FWriting)
            return;
        FWriting = true;
        for (int k = 0; k < I; ++k)
            FOut.Add((*FLines)[k]);
    }

    // The list formatted in place, or none while lines are fed.
    TStrings* FLines = nullptr;
    const TPrettyHtmlOptions& FOptions;
    // Fed lines are all written; the list's lines from the first one that changes on.
    bool FWriting = false;
    int FFed = 0;
    int FDepth = 0;
    TOpenElements FOpenElements;
    bool FInParagraph = false;
    bool FInBracket = false;
    TMarkupScanner FScanner;
    TMarkupLine FMarkup;
    // The current line's scan: FMarkup, or the one it was fed with.
    const TMarkupLine* FLineScan = nullptr;
    TTagScan FScan;
    std::vector<size_t> FPlaces;
    TLineWork FWork;
    TStringList FOut;
    TPrettyReport FReport;
    bool FChanged = false;
};

}  // namespace

struct TPrettyFormatStream::TImpl {
    explicit TImpl(const TPrettyHtmlOptions& AOptions) : Options(AOptions), Formatter(Options) {}
    const TPrettyHtmlOptions Options;
    TPrettyFormatter Formatter;
};

TPrettyFormatStream::TPrettyFormatStream(const TPrettyHtmlOptions& Options) : FImpl(std::make_unique<TImpl>(Options))
{
}

TPrettyFormatStream::~TPrettyFormatStream() = default;

void TPrettyFormatStream::Add(std::string_view Line, const TMarkupLine* Scan, const TMarkupState& Before,
                              const TMarkupState& After)
{
    FImpl->Formatter.Feed(Line, Scan, Before, After);
}

bool TPrettyFormatStream::Finish(TStrings& Lines, TPrettyReport* Report)
{
    TPrettyReport report;
    const bool changed = FImpl->Formatter.Finish(Lines, report);
    if (Report)
        *Report = report;
    return changed;
}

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
        const std::string_view line = Lines[i];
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
    return JoinLines(Lines, Format, [&](std::string_view Line) {
        scanner.ScanLine(Line, markup);
        return std::string_view(Line).substr(UnindentLength(Line, markup));
    });
}

namespace {

// Whether the save of Lines gives exactly the bytes that Same takes piece by piece (each call
// true while the pieces so far match) and that AtEnd then finds exhausted; stops at the first
// difference.
template <typename TSame, typename TAtEnd>
bool SaveMatches(const TStrings& Lines, const TTextFormat& Format, bool Unindent, TSame&& Same, TAtEnd&& AtEnd)
{
    TMarkupScanner scanner;
    TMarkupLine markup;
    const std::string_view lineBreak = Format.LineBreak;
    for (int i = 0, n = Lines.Count(); i < n; ++i) {
        std::string_view line = Lines[i];
        if (Unindent) {
            scanner.ScanLine(line, markup);
            line.remove_prefix(UnindentLength(line, markup));
        }
        if (!Same(line) || ((i + 1 < n || Format.FinalLineBreak) && !Same(lineBreak)))
            return false;
    }
    return AtEnd();
}

}  // namespace

bool SavesAs(const TStrings& Lines, const TTextFormat& Format, bool Unindent, std::string_view Bytes)
{
    size_t at = 0;
    // Compares the next piece of the save with the bytes at the same place.
    auto same = [&](std::string_view Piece) {
        if (Bytes.substr(at, Piece.size()) != Piece)
            return false;
        at += Piece.size();
        return true;
    };
    return SaveMatches(Lines, Format, Unindent, same, [&] { return at == Bytes.size(); });
}

bool FileSavesAs(const TStrings& Lines, const TTextFormat& Format, bool Unindent, const std::string& FileName)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(FileName.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    constexpr size_t ChunkSize = 1 << 20;
    std::vector<char> chunk(ChunkSize);
    size_t used = 0, filled = 0;
    bool failed = false;
    // The next bytes of the file, a chunk at a time; empty at its end.
    auto next = [&]() -> std::string_view {
        if (used == filled) {
            filled = std::fread(chunk.data(), 1, chunk.size(), file.get());
            used = 0;
            failed = failed || std::ferror(file.get());
        }
        return {chunk.data() + used, filled - used};
    };
    auto same = [&](std::string_view Piece) {
        while (!Piece.empty()) {
            const std::string_view have = next();
            const size_t n = std::min(have.size(), Piece.size());
            if (n == 0 || have.substr(0, n) != Piece.substr(0, n))
                return false;
            used += n;
            Piece.remove_prefix(n);
        }
        return true;
    };
    return SaveMatches(Lines, Format, Unindent, same, [&] { return next().empty() && !failed; });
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
