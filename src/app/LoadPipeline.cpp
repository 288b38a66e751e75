#include "LoadPipeline.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "HighlighterChoice.h"
#include "KivUtils.h"
#include "PrettyHTML.h"
#include "SnipUtil.h"
#include "platform/AppPaths.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/StringList.h"
#include "platform/SysUtils.h"
#include "platform/TextFormat.h"

namespace {

constexpr int FileVersionSelector = 2;

// What fixing one line changed.
struct TLineFix {
    bool CaseChanged = false;
    bool TabsExpanded = false;
    // A tab after the line's first other character: one that the unindent on save does not take
    // out again.
    bool TabsInText = false;
};

// Puts the names Scan found in L into the case mode, and every tab outside the content Scan
// keeps into TabSize blanks. Scratch is a buffer that the expansion may take over and give back;
// Expanded (may be null) gets the places of the tabs replaced, in the line as it was. What was
// changed is written to Fix rather than returned: the flags, put together in memory one by one
// and read back as one word, would stall the processor on every line.
void FixScannedLine(std::string& L, const TMarkupLine& Scan, int TabSize, int TagCaseMode, std::string& Scratch,
                    TLineFix& Fix, std::vector<size_t>* Expanded = nullptr)
{
    if (Expanded)
        Expanded->clear();
    // Every letter is written back, changed or not, and converted without a branch: a branch on
    // each would be mispredicted on names of mixed case.
    bool caseChanged = false;
    const auto fixCase = [&](char First) {
        char* const text = L.data();
        for (const TMarkupSpan& name : Scan.Names)
            for (size_t k = name.Begin; k < name.End; ++k) {
                const bool letter = static_cast<unsigned char>(text[k] - First) < 26;
                caseChanged |= letter;
                text[k] = static_cast<char>(text[k] ^ (letter << 5));
            }
    };
    if (TagCaseMode == TagCaseLower)
        fixCase('A');
    else if (TagCaseMode == TagCaseUpper)
        fixCase('a');
    size_t tab = TabSize > 0 ? L.find('\t') : std::string::npos;
    Fix = {caseChanged, false, false};
    if (tab == std::string::npos)
        return;
    const size_t indentEnd = LeadingBlanksAndTabs(L);
    Scratch.clear();
    size_t from = 0;
    size_t blanks = 0;  // written out in one go where the text goes on
    bool expanded = false;
    bool inText = false;
    auto kept = Scan.Kept.begin();
    // A tab right behind a tab (indentation, mostly) is found without a search.
    for (; tab != std::string::npos;
         tab = tab + 1 < L.size() && L[tab + 1] == '\t' ? tab + 1 : L.find('\t', tab + 1)) {
        while (kept != Scan.Kept.end() && kept->End <= tab)
            ++kept;
        if (kept != Scan.Kept.end() && kept->Begin <= tab)
            continue;
        if (tab > from) {
            Scratch.append(blanks, ' ');
            blanks = 0;
            Scratch.append(L, from, tab - from);
        }
        blanks += static_cast<size_t>(TabSize);
        if (Expanded)
            Expanded->push_back(tab);
        from = tab + 1;
        expanded = true;
        inText = inText || tab > indentEnd;
    }
    if (expanded) {
        Scratch.append(blanks, ' ');
        Scratch.append(L, from);
        L.swap(Scratch);
    }
    Fix.TabsExpanded = expanded;
    Fix.TabsInText = inText;
}

// Moves the places in Scan from a line to the line its tab expansion made of it: the tabs at the
// places Tabs (ascending) each became Grow bytes longer. Case and blanks in place of tabs are
// read by the scan as the letters and tabs were, so the moved scan is the scan of the new line.
void MoveScanPastTabs(TMarkupLine& Scan, const std::vector<size_t>& Tabs, size_t Grow)
{
    if (Tabs.empty() || Grow == 0)
        return;
    // Most expanded tabs are indentation: when all of them stand in front of the line's first
    // place, every place moves by the same amount. (Each list is in ascending order, so its first
    // entry's beginning is its smallest place.)
    size_t first = std::string_view::npos;
    if (!Scan.Tags.empty())
        first = std::min(first, Scan.Tags.front().Begin);
    if (!Scan.Names.empty())
        first = std::min(first, Scan.Names.front().Begin);
    if (!Scan.Kept.empty())
        first = std::min(first, Scan.Kept.front().Begin);
    if (Tabs.back() < first) {
        const size_t shift = Grow * Tabs.size();
        for (TMarkupTag& tag : Scan.Tags) {
            tag.Begin += shift;
            tag.NameBegin += shift;
            tag.NameEnd += shift;
            if (tag.End != std::string_view::npos)
                tag.End += shift;
        }
        for (TMarkupSpan& name : Scan.Names) {
            name.Begin += shift;
            name.End += shift;
        }
        for (TMarkupSpan& kept : Scan.Kept) {
            kept.Begin += shift;
            kept.End += shift;
        }
        return;
    }
    // The places of each list come in ascending order (a tag's end of npos only in the last tag):
    // the count of tabs in front of one goes on from the count in front of the one before.
    const auto moved = [&](size_t& Place, size_t& Before) {
        if (Place == std::string_view::npos)
            return;
        while (Before < Tabs.size() && Tabs[Before] < Place)
            ++Before;
        Place += Grow * Before;
    };
    size_t before = 0;
    for (TMarkupTag& tag : Scan.Tags) {
        moved(tag.Begin, before);
        moved(tag.NameBegin, before);
        moved(tag.NameEnd, before);
        moved(tag.End, before);
    }
    before = 0;
    for (TMarkupSpan& name : Scan.Names) {
        moved(name.Begin, before);
        moved(name.End, before);
    }
    before = 0;
    for (TMarkupSpan& kept : Scan.Kept) {
        moved(kept.Begin, before);
        moved(kept.End, before);
    }
}

// The tags of a line that the META rules look at: META tags, and head end tags written in
// capitals ("</HEAD", compared with case, so that after lower-case fixing none is found).
bool IsMetaTag(std::string_view Line, const TMarkupTag& Tag) { return !Tag.Closing && TagNameIs(Line, Tag, "META"); }
bool IsHeadEndTag(std::string_view Line, const TMarkupTag& Tag)
{
    return Tag.Closing && Line.substr(Tag.Begin, Tag.NameEnd - Tag.Begin) == "</HEAD";
}

// A META tag of a line that names a generator: [Begin, End) from its "<" through its ">". A tag
// that goes on over the line end is left as it is (replacing what the line holds of it would end
// it early and turn the rest of it into page text), but still counts as the page's generator line.
struct TGeneratorTag {
    size_t Begin;
    size_t End;
    // GENERATOR="..." as an attribute of its own, rather than NAME="GENERATOR".
    bool Attribute;
    // Written as an empty element, ending in "/>".
    bool Empty;
};

std::vector<TGeneratorTag> GeneratorTags(std::string_view Line, const TMarkupLine& Scan, bool& GoesOn)
{
    std::vector<TGeneratorTag> tags;
    for (const TMarkupTag& tag : Scan.Tags) {
        if (!IsMetaTag(Line, tag))
            continue;
        const size_t end = std::min(tag.End, Line.size());
        std::string squeezed;
        for (size_t k = tag.Begin; k < end; ++k)
            if (Line[k] != ' ')
                squeezed += AsciiUpper(Line[k]);
        const bool attribute = squeezed.find("GENERATOR=\"") != std::string::npos;
        if (!attribute && squeezed.find("\"GENERATOR\"") == std::string::npos)
            continue;
        if (tag.End == std::string_view::npos)
            GoesOn = true;
        else
            tags.push_back({tag.Begin, end, attribute, end - tag.Begin >= 2 && Line[end - 2] == '/'});
    }
    return tags;
}

// Whether the page is XML: it begins (after blank lines) with an XML declaration, or with a
// document type that names XHTML. Its elements must then be closed, META included.
bool BeginsAsXml(const TStrings& Lines)
{
    // A document type declaration goes on over a few lines at most.
    constexpr int MaxDeclarationLines = 8;
    std::string start;
    for (int i = 0, n = Lines.Count(); i < n && i < MaxDeclarationLines; ++i) {
        std::string_view line = Lines[i];
        if (i == 0 && line.substr(0, 3) == "\xEF\xBB\xBF")
            line.remove_prefix(3);
        if (start.empty() && IsBlankText(line))
            continue;
        start += UpperCase(line.substr(0, 1024));
        start += ' ';
        if (start.find('>') != std::string::npos)
            break;
    }
    start = TrimLeadingBlanks(start);
    if (start.rfind("<?XML", 0) == 0)
        return true;
    return start.rfind("<!DOCTYPE", 0) == 0 && start.substr(0, start.find('>')).find("XHTML") != std::string::npos;
}

// The per-line pass over the lines of one load. The fixed lines are written into a list of their
// own in one pass, from the first line that changes on, and replace the lines at the end; a page
// that needs no fixing is not copied.
class TTagFixer {
public:
    // Pretty (may be null) is handed every line that is written, with its scan where the line is
    // the one scanned; the lines are then its to put into the list.
    TTagFixer(TStrings& Lines, const TLoadOptions& Options, const TLoadProgress& Progress, TLoadReport& Report,
              bool SaveUnindents, TPrettyFormatStream* Pretty = nullptr)
        : FLines(Lines), FOptions(Options), FProgress(Progress), FReport(Report), FSaveUnindents(SaveUnindents),
          FPretty(Pretty)
    {
        // The program's META line is case-fixed like any tag when it replaces a page's; it is
        // written as an empty element in an XML page, and where the tag it replaces was one.
        FXmlPage = BeginsAsXml(Lines);
        for (const bool empty : {false, true}) {
            TTagFixState own;
            FMetaLines[empty] =
                FixTagCaseInLine(MetaGeneratorLine(Options.Version, empty), Options.TabSize, Options.TagCaseMode, own);
        }
    }

    // False when the lines handed to Pretty are not the result (the head-end line would change
    // after it was handed over): the list is then as it was.
    bool Run()
    {
        const int count = FLines.Count();
        std::string line;
        for (int r = 0; r < count; ++r) {
            // The index the line gets: lines that go are not written.
            const int kept = r - FDropped;
            if (FixLine(r, kept, line))
                ShowProgress(kept, kept + (count - r) - 1);
        }
        return Finish(count);
    }

private:
    // Which of the META and head rules a line's tags call for.
    struct TLineRules {
        bool Meta = false;
        bool Head = false;
    };

    // Fixes line R, which is to be line Kept, and passes it on; false when the line goes.
    bool FixLine(int R, int Kept, std::string& Line)
    {
        Line.assign(FLines[R]);
        const TMarkupState before = FState.Scanner.State();
        FState.Scanner.ScanLine(Line, FState.Line);
        // Which rules apply is known before tab expansion moves the tags.
        const TLineRules rules = RulesOf(Line);
        if (FSaveUnindents && UnindentLength(Line, FState.Line) > 0)
            ++FReport.Unindented;
        TLineFix fix;
        FixTabsAndCase(Line, fix);
        if ((rules.Meta || rules.Head) && !ApplyMetaRules(Line, before, fix, Kept, rules.Meta)) {
            ++FDropped;
            StartWriting(R);
            return false;
        }
        WriteLine(R, Line);
        if (FPretty)
            HandToPretty(Line, !rules.Meta && !rules.Head, fix, before);
        return true;
    }

    TLineRules RulesOf(std::string_view Line) const
    {
        TLineRules rules;
        for (const TMarkupTag& tag : FState.Line.Tags) {
            // Both names have four letters: other tags need no comparison.
            if (tag.NameEnd - tag.NameBegin != 4)
                continue;
            rules.Meta = rules.Meta || IsMetaTag(Line, tag);
            rules.Head = rules.Head || (tag.Closing && TagNameIs(Line, tag, "HEAD"));
        }
        return rules;
    }

    // Tabs and tag case on the scanned line, counted in the report.
    void FixTabsAndCase(std::string& Line, TLineFix& Fix)
    {
        FixScannedLine(Line, FState.Line, FOptions.TabSize, FOptions.TagCaseMode, FScratchText, Fix, &FExpanded);
        if (Fix.CaseChanged)
            ++FReport.TagCaseLines;
        // A tab in the indentation of a line of markup is taken out again by the unindent on
        // save: only the tabs that a save writes as blanks are a change.
        if (Fix.TabsExpanded && (!FSaveUnindents || !FState.Line.Layout() || Fix.TabsInText))
            ++FReport.TabLines;
    }

    // The fixed line R into the output, once a line has changed.
    void WriteLine(int R, const std::string& Line)
    {
        if (!FPretty && !FWriting && Line != FLines[R])
            StartWriting(R);
        if (FWriting)
            FOut.Add(Line);
    }

    // Hands the line to Pretty HTML, with the scan when the line is as the fix made it (Scanned):
    // the META rules may have rewritten it.
    void HandToPretty(const std::string& Line, bool Scanned, const TLineFix& Fix, const TMarkupState& Before)
    {
        const TMarkupLine* scan = nullptr;
        if (Scanned) {
            if (Fix.TabsExpanded)
                MoveScanPastTabs(FState.Line, FExpanded, static_cast<size_t>(FOptions.TabSize) - 1);
            scan = &FState.Line;
        }
        FPretty->Add(Line, scan, Before, FState.Scanner.State());
    }

    // The META line where the page has none, and the output in place of the lines; false as Run.
    bool Finish(int Count)
    {
        if (!FMetaDone && FHeadEnd >= 0 && FOptions.UpdateGenerator) {
            if (FPretty)
                return false;
            StartWriting(Count);
            InsertMetaLine();
        }
        if (FWriting)
            FLines.Assign(std::move(FOut));
        return true;
    }

    // The META and head rules on the fixed line, which is to be line Index and holds a META tag
    // (Meta) or a head end tag; false when the line is to go.
    bool ApplyMetaRules(std::string& Line, const TMarkupState& Before, const TLineFix& Fix, int Index, bool Meta)
    {
        // The tags' places in the line as it stands after tab expansion.
        const TMarkupLine* scan = &FState.Line;
        if (Fix.TabsExpanded) {
            TMarkupScanner again;
            again.SetState(Before);
            again.ScanLine(Line, FScratch);
            scan = &FScratch;
        }
        if (std::any_of(scan->Tags.begin(), scan->Tags.end(),
                                [&](const TMarkupTag& t) { return IsHeadEndTag(Line, t); })) {
            FHeadEnd = Index;
            FHeadEndState = Before;
        }
        return !(Meta && FOptions.UpdateGenerator) || UpdateGenerator(Line, *scan, Before);
    }

    // Makes the line's META tags that name a generator name this program; false when the line is
    // to go. A line of markup with nothing but such tags is replaced (or deleted) whole; in a line
    // with more text on it, or whose blanks belong to the page (PRE text), only the tags are, so
    // that the rest of the page stays.
    bool UpdateGenerator(std::string& Line, const TMarkupLine& Scan, const TMarkupState& Before)
    {
        bool goesOn = false;
        const std::vector<TGeneratorTag> tags = GeneratorTags(Line, Scan, goesOn);
        FMetaDone = FMetaDone || goesOn;
        if (tags.empty())
            return true;
        std::string rest;
        size_t from = 0;
        for (const TGeneratorTag& t : tags) {
            rest.append(Line, from, t.Begin - from);
            from = t.End;
        }
        rest.append(Line, from);
        if (IsBlankText(rest) && Scan.Layout()) {
            const bool empty =
                std::any_of(tags.begin(), tags.end(), [](const TGeneratorTag& t) { return !t.Attribute && t.Empty; });
            const std::string& ownLine = MetaLine(empty);
            const std::string_view ownTag = std::string_view(ownLine).substr(2);
            for (const TGeneratorTag& t : tags) {
                if (t.Attribute)
                    ++FReport.GeneratorsRemoved;
                else if (std::string_view(Line).substr(t.Begin, t.End - t.Begin) != ownTag)
                    ++FReport.GeneratorsReplaced;
            }
            if (std::any_of(tags.begin(), tags.end(), [](const TGeneratorTag& t) { return t.Attribute; }))
                return false;
            // A line that is already the program's keeps its indentation as it stands.
            if (TrimLeadingBlanks(Line) != ownTag)
                Line = ownLine;
            FMetaDone = true;
            return true;
        }
        std::string out;
        std::vector<TMarkupSpan> ours;  // the program's tags in the new line
        int removed = 0, replaced = 0;
        from = 0;
        for (const TGeneratorTag& t : tags) {
            out.append(Line, from, t.Begin - from);
            if (t.Attribute) {
                ++removed;
            } else {
                const std::string_view ownTag = std::string_view(MetaLine(t.Empty)).substr(2);
                if (std::string_view(Line).substr(t.Begin, t.End - t.Begin) != ownTag)
                    ++replaced;
                ours.push_back({out.size(), out.size() + ownTag.size()});
                out += ownTag;
            }
            from = t.End;
        }
        out.append(Line, from);
        // Taking a tag out joins the text on its two sides: a "<" before it and a "?" after it
        // would make a server block that the page never had. A line whose content outside the
        // tags would read differently is left as it is.
        std::vector<TMarkupSpan> theirs;
        for (const TGeneratorTag& t : tags)
            theirs.push_back({t.Begin, t.End});
        if (!SameContentOutside(Line, theirs, out, ours, Before))
            return true;
        FReport.GeneratorsRemoved += removed;
        FReport.GeneratorsReplaced += replaced;
        FMetaDone = FMetaDone || !ours.empty();
        Line = std::move(out);
        return true;
    }

    // Whether lines A and B, scanned from Before, read the same outside the given tags of each:
    // the same kept content, the same other tags (page text joined up with a tag's text can
    // become a tag of its own: "<" + "U<META" would hide a META tag inside a tag named "U<META"),
    // and the scanner left in the same state.
    static bool SameContentOutside(std::string_view A, const std::vector<TMarkupSpan>& TagsOfA, std::string_view B,
                                   const std::vector<TMarkupSpan>& TagsOfB, const TMarkupState& Before)
    {
        struct TReading {
            std::vector<std::string_view> Kept;
            std::vector<std::string_view> Tags;
            TMarkupState After;
            bool operator==(const TReading&) const = default;
        };
        const auto readOutside = [&Before](std::string_view Line, const std::vector<TMarkupSpan>& Tags) {
            TMarkupScanner scanner;
            TMarkupLine scan;
            scanner.SetState(Before);
            scanner.ScanLine(Line, scan);
            TReading reading;
            reading.After = scanner.State();
            const auto inTags = [&Tags](size_t Begin, size_t End) {
                return std::any_of(Tags.begin(), Tags.end(),
                                   [&](const TMarkupSpan& t) { return Begin >= t.Begin && End <= t.End; });
            };
            for (const TMarkupSpan& span : scan.Kept)
                if (!inTags(span.Begin, span.End))
                    reading.Kept.push_back(Line.substr(span.Begin, span.End - span.Begin));
            for (const TMarkupTag& tag : scan.Tags) {
                const size_t end = std::min(tag.End, Line.size());
                if (!inTags(tag.Begin, end))
                    reading.Tags.push_back(Line.substr(tag.Begin, end - tag.Begin));
            }
            return reading;
        };
        return readOutside(A, TagsOfA) == readOutside(B, TagsOfB);
    }

    // The META line goes directly in front of every head end tag of the head-end line, on that
    // line; without its indentation when the line starts with the tag, or when blanks in front
    // of the tag could be text whose blanks count (kept content just before it, or PRE text on the
    // line). The line holds no other META line,
    // and was not case-fixed after it.
    void InsertMetaLine()
    {
        const std::string_view head = FOut[FHeadEnd];
        const std::string meta = MetaGeneratorLine(FOptions.Version, FXmlPage);
        const bool lineStart = TrimLeadingBlanks(head).rfind("</HEAD", 0) == 0;
        TMarkupScanner scanner;
        scanner.SetState(FHeadEndState);
        scanner.ScanLine(head, FScratch);
        std::string out;
        size_t from = 0;
        for (const TMarkupTag& tag : FScratch.Tags) {
            if (!IsHeadEndTag(head, tag))
                continue;
            const bool afterKept = std::any_of(FScratch.Kept.begin(), FScratch.Kept.end(), [&](const TMarkupSpan& k) {
                return k.Begin < tag.Begin && k.End >= tag.Begin;
            });
            out.append(head, from, tag.Begin - from);
            out.append(meta, lineStart || afterKept || !FScratch.Layout() ? 2 : 0);
            from = tag.Begin;
        }
        out.append(head, from);
        FOut.Put(FHeadEnd, out);
        FReport.GeneratorInserted = true;
    }

    // From line Index on, lines are written to the output; the unchanged ones before it are copied.
    void StartWriting(int Index)
    {
        if (FWriting || FPretty)
            return;
        FWriting = true;
        for (int k = 0; k < Index; ++k)
            FOut.Add(FLines[k]);
    }

    void ShowProgress(int Index, int Last)
    {
        // Below the next index whose percentage differs (for the same last index) nothing is
        // shown: the division is done once per percent, not once per line.
        if (Index < FNextPercentIndex && Last == FPercentLast)
            return;
        // CalcPercent in whole numbers, as it comes out for whole numbers, without a division in
        // floating point for every line.
        const int percent = Index <= 0 || Last <= 0 ? 0 : static_cast<int>(static_cast<int64_t>(Index) * 100 / Last);
        // The smallest index above 0 whose percentage is above this one: the indexes climb by one.
        FPercentLast = Last;
        const int64_t next = ((static_cast<int64_t>(percent) + 1) * Last + 99) / 100;
        FNextPercentIndex = Last <= 0 ? INT_MAX : static_cast<int>(std::clamp<int64_t>(next, 1, INT_MAX));
        if (percent == FLastPercent)
            return;
        FLastPercent = percent;
        if (FProgress)
            FProgress(percent);
    }

    TStrings& FLines;
    const TLoadOptions& FOptions;
    const TLoadProgress& FProgress;
    TLoadReport& FReport;
    const bool FSaveUnindents;
    TPrettyFormatStream* const FPretty;
    std::vector<size_t> FExpanded;
    // The program's META line for the page, as an empty element when the page is XML or the tag
    // replaced was one.
    const std::string& MetaLine(bool Empty) const { return FMetaLines[FXmlPage || Empty]; }

    bool FXmlPage = false;
    std::string FMetaLines[2];
    TTagFixState FState;
    TMarkupLine FScratch;
    std::string FScratchText;
    TStringList FOut;
    bool FWriting = false;
    int FDropped = 0;  // lines that went
    bool FMetaDone = false;
    int FHeadEnd = -1;
    TMarkupState FHeadEndState;
    int FLastPercent = -1;
    int FNextPercentIndex = 0;
    int FPercentLast = -1;
};

}  // namespace

std::string FixTagCaseInLine(std::string L, int TabSize, int TagCaseMode, TTagFixState& State)
{
    State.Scanner.ScanLine(L, State.Line);
    std::string scratch;
    TLineFix fix;
    FixScannedLine(L, State.Line, TabSize, TagCaseMode, scratch, fix);
    return L;
}

std::string MetaGeneratorLine(std::string_view Version, bool EmptyElement)
{
    return "  <META NAME=\"GENERATOR\" CONTENT=\"Orvane - Version " + std::string(Version) + "\"" +
           (EmptyElement ? " />" : ">");
}

TLoadOptions ReadLoadOptions(const TPrettyHtmlOptions& Pretty)
{
    TLoadOptions options;
    {
        const ProfileFile settings(SettingsFileName());
        options.FixTags = FixTagsSetting.Read(settings);
        options.TagCaseMode = FixTagsOnOpenSetting.Read(settings);
        options.TabSize = TabSizeSetting.Read(settings);
        options.PrettyHTML = PrettyHTMLSetting.Read(settings);
        options.UnindentOnSave = UnPrettyHTMLOnSaveSetting.Read(settings) && UnindentOnSaveSetting.Read(settings);
    }
    options.UpdateGenerator = UpdateGeneratorEnabled();
    options.Pretty = Pretty;
    options.Version = GetFileVersionString(AppPaths::ExeName(), FileVersionSelector);
    return options;
}

void FixTagsInLines(TStrings& Lines, const TLoadOptions& Options, const TLoadProgress& Progress, TLoadReport* Report)
{
    TLoadReport own;
    TTagFixer(Lines, Options, Progress, Report ? *Report : own, false).Run();
}

bool SaveUnindents(const std::string& FileName, const TLoadOptions& Options)
{
    return Options.UnindentOnSave && ExtensionContains(FileName, "HTM");
}

TLoadReport ProcessLoadedLines(TStrings& Lines, const std::string& FileName, const TLoadOptions& Options,
                               const TLoadProgress& Progress)
{
    TLoadReport report;
    const bool unindents = SaveUnindents(FileName, Options);
    const THighlighterKind kind = HighlighterKindByExt(FileName);
    const bool markup = kind == THighlighterKind::Multi || kind == THighlighterKind::PHP;
    // The lines of the file as read whose indentation a save takes out; the pass counts them as
    // it goes.
    if (unindents)
        report.Unindented = Options.FixTags && markup ? 0 : CountUnindentedLines(Lines);
    const bool pretty = Options.PrettyHTML && ExtensionContains(FileName, "HTM");
    bool prettyDone = false;
    if (Options.FixTags && markup) {
        if (pretty) {
            // Pretty HTML goes along with the pass, taking each line's scan from it. Where the
            // pass is to change a line it has handed over already (the META line put in front of
            // the head end), it runs again on its own (its progress shown once), then Pretty HTML.
            TPrettyFormatStream stream(Options.Pretty);
            const TLoadReport start = report;
            if (TTagFixer(Lines, Options, Progress, report, unindents, &stream).Run()) {
                stream.Finish(Lines, &report.Pretty);
                prettyDone = true;
            } else {
                report = start;
                TTagFixer(Lines, Options, TLoadProgress(), report, unindents).Run();
            }
        } else {
            TTagFixer(Lines, Options, Progress, report, unindents).Run();
        }
    }
    if (pretty && !prettyDone)
        PrettyFormatLines(Lines, Options.Pretty, &report.Pretty);
    return report;
}

std::vector<std::string> DescribeLoadChanges(const std::string& FileName, const TLoadReport& Report)
{
    std::vector<std::string> lines;
    const std::string head = ExtractFileName(FileName) + " (changed on opening): ";
    auto count = [&](int Count, const char* What, const char* Unit = "") {
        if (Count > 0)
            lines.push_back(head + What + ": " + std::to_string(Count) + Unit + (Count > 1 && *Unit ? "s" : ""));
    };
    auto once = [&](bool Happened, const char* What) {
        if (Happened)
            lines.push_back(head + What);
    };
    count(Report.TagCaseLines, "tag and attribute names changed case", " line");
    count(Report.TabLines, "tabs replaced by blanks", " line");
    count(Report.GeneratorsReplaced, "META GENERATOR tag changed to name this program");
    count(Report.GeneratorsRemoved, "META tag with a GENERATOR attribute removed");
    once(Report.GeneratorInserted, "META GENERATOR tag inserted before </HEAD>");
    const TPrettyReport& pretty = Report.Pretty;
    count(pretty.Breaks, "Pretty HTML broke lines after block-ending tags");
    count(pretty.ParagraphsClosed, "Pretty HTML closed paragraphs with </P>");
    count(pretty.TrailingTrimmed, "Pretty HTML removed blanks at line ends", " line");
    once(pretty.BlankFirstLineRemoved, "Pretty HTML removed the blank first line");
    if (Report.Unindented >= 0)
        count(Report.Unindented, "indentation removed when saving", " line");
    else
        count(pretty.Reindented, "Pretty HTML changed the indentation", " line");
    once(Report.SnippetHeader, "code-snippet description header inserted");
    if (Report.OtherLineBreaks > 0)
        count(Report.OtherLineBreaks,
              (std::string("line ends saved as ") + std::string(LineBreakName(Report.LineBreak)) + " like the others")
                  .c_str());
    return lines;
}

bool ExtensionContains(const std::string& FileName, std::string_view Part)
{
    return UpperCase(ExtractFileExt(FileName)).find(Part) != std::string::npos;
}

bool IsSnippetFile(const std::string& FileName) { return ExtensionContains(FileName, "BCN"); }

bool NeedsSnippetHeader(std::string_view FirstLine)
{
    const std::string trimmed = Trim(FirstLine);
    return trimmed.size() > 3 && trimmed.rfind("<!", 0) != 0;
}
