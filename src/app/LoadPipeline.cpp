#include "LoadPipeline.h"

#include <algorithm>
#include <vector>

#include "KivUtils.h"
#include "PrettyHTML.h"
#include "SnipUtil.h"
#include "platform/AppPaths.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/StringList.h"
#include "platform/SysUtils.h"

namespace {

constexpr int FileVersionSelector = 2;

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The first position of Sub (in capitals, and beginning with a character without case such as
// "<") in S from From on, the ASCII letters compared without case.
size_t FindNoCase(std::string_view S, std::string_view Sub, size_t From = 0)
{
    if (Sub.empty() || S.size() < Sub.size())
        return std::string_view::npos;
    for (size_t p = S.find(Sub.front(), From); p != std::string_view::npos && p + Sub.size() <= S.size();
         p = S.find(Sub.front(), p + 1)) {
        size_t k = 1;
        while (k < Sub.size() && AsciiUpper(S[p + k]) == Sub[k])
            ++k;
        if (k == Sub.size())
            return p;
    }
    return std::string_view::npos;
}

bool StartsNoCase(std::string_view S, std::string_view Prefix)
{
    if (S.size() < Prefix.size())
        return false;
    for (size_t k = 0; k < Prefix.size(); ++k)
        if (AsciiUpper(S[k]) != Prefix[k])
            return false;
    return true;
}

// The tags of a line that the pass looks for, compared without case. Fixing a line does not
// change which of them it holds: it changes only letter case and tabs.
struct TLineTags {
    bool OpensScript = false;   // "<SCRIPT" or "<SERVER"
    bool ClosesScript = false;  // "</SCRIPT" or "</SERVER"
    bool Meta = false;          // "<META"
};

TLineTags ScanLine(std::string_view S)
{
    TLineTags tags;
    for (size_t p = S.find('<'); p != std::string_view::npos; p = S.find('<', p + 1)) {
        const std::string_view rest = S.substr(p + 1);
        if (StartsNoCase(rest, "SCRIPT") || StartsNoCase(rest, "SERVER"))
            tags.OpensScript = true;
        else if (StartsNoCase(rest, "/SCRIPT") || StartsNoCase(rest, "/SERVER"))
            tags.ClosesScript = true;
        else if (StartsNoCase(rest, "META"))
            tags.Meta = true;
    }
    return tags;
}

bool IsBlankText(std::string_view S)
{
    return std::all_of(S.begin(), S.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// A META tag of a line that names a generator: [Begin, End) from "<META" through its ">" (a ">"
// within double quotes does not end it), or to the end of the line when it goes on.
struct TGeneratorTag {
    size_t Begin;
    size_t End;
    // GENERATOR="..." as an attribute of its own, rather than NAME="GENERATOR".
    bool Attribute;
};

std::vector<TGeneratorTag> GeneratorTags(std::string_view Line)
{
    std::vector<TGeneratorTag> tags;
    for (size_t p = FindNoCase(Line, "<META"); p != std::string_view::npos;) {
        size_t end = p + 5;
        bool quoted = false;
        while (end < Line.size() && (quoted || Line[end] != '>')) {
            if (Line[end] == '"')
                quoted = !quoted;
            ++end;
        }
        if (end < Line.size())
            ++end;
        std::string squeezed;
        for (size_t k = p; k < end; ++k)
            if (Line[k] != ' ')
                squeezed += AsciiUpper(Line[k]);
        if (squeezed.find("GENERATOR=\"") != std::string::npos)
            tags.push_back({p, end, true});
        else if (squeezed.find("\"GENERATOR\"") != std::string::npos)
            tags.push_back({p, end, false});
        p = FindNoCase(Line, "<META", end);
    }
    return tags;
}

// The per-line pass over the lines of one load.
class TTagFixer {
public:
    TTagFixer(TStrings& Lines, const TLoadOptions& Options, const TLoadProgress& Progress)
        : FLines(Lines), FOptions(Options), FProgress(Progress), FMetaLine(MetaGeneratorLine(Options.Version))
    {
    }

    void Run()
    {
        const int count = FLines.Count();
        // Lines move up over deleted ones as the pass goes, so that a deletion costs nothing more
        // than the lines written anyway.
        int kept = 0;
        for (int r = 0; r < count; ++r) {
            std::string line = FLines[r];
            const TLineTags tags = ScanLine(line);
            if (tags.OpensScript) {
                FInScript = true;
                line = Fix(std::move(line));
            }
            if (tags.ClosesScript)
                FInScript = false;
            if (!FInScript)
                line = Fix(std::move(line));

            // Script text is never taken for the page's own head or META line.
            if (!FInScript) {
                if (FOptions.UpdateGenerator && tags.Meta && !UpdateGenerator(line))
                    continue;
                // Compared with case: after lower-case fixing the head end tag is not found.
                if (line.find("</HEAD") != std::string::npos)
                    FHeadEnd = kept;
            }

            if (kept != r || line != FLines[kept])
                FLines.Put(kept, line);
            ShowProgress(kept, kept + (count - r) - 1);
            ++kept;
        }
        while (FLines.Count() > kept)
            FLines.Delete(FLines.Count() - 1);

        if (!FMetaDone && FHeadEnd >= 0 && FOptions.UpdateGenerator)
            InsertMetaLine();
    }

private:
    std::string Fix(std::string Line)
    {
        return FixTagCaseInLine(std::move(Line), FOptions.TabSize, FOptions.TagCaseMode, FState);
    }

    // Makes the line's META tags that name a generator name this program; false when the line is
    // to go. A line of nothing but such tags is replaced (or deleted) whole; in a line with more
    // text on it only the tags are, so that the rest of the page stays.
    bool UpdateGenerator(std::string& Line)
    {
        const std::vector<TGeneratorTag> tags = GeneratorTags(Line);
        if (tags.empty())
            return true;
        std::string rest;
        size_t from = 0;
        for (const TGeneratorTag& t : tags) {
            rest.append(Line, from, t.Begin - from);
            from = t.End;
        }
        rest.append(Line, from);
        if (IsBlankText(rest)) {
            if (std::any_of(tags.begin(), tags.end(), [](const TGeneratorTag& t) { return t.Attribute; }))
                return false;
            Line = Fix(FMetaLine);
            FMetaDone = true;
            return true;
        }
        std::string out;
        from = 0;
        for (const TGeneratorTag& t : tags) {
            out.append(Line, from, t.Begin - from);
            if (!t.Attribute) {
                TTagFixState own;
                out += FixTagCaseInLine(TrimLeadingBlanks(FMetaLine), FOptions.TabSize, FOptions.TagCaseMode, own);
                FMetaDone = true;
            }
            from = t.End;
        }
        out.append(Line, from);
        Line = std::move(out);
        return true;
    }

    // The META line goes directly in front of every head end tag of the head-end line, on that
    // line; without its indentation when the line starts with the tag.
    void InsertMetaLine()
    {
        const std::string& head = FLines[FHeadEnd];
        std::string meta = FMetaLine;
        if (TrimLeadingBlanks(head).rfind("</HEAD", 0) == 0)
            meta.erase(0, 2);
        std::string out;
        size_t from = 0;
        for (size_t p = head.find("</HEAD"); p != std::string::npos; p = head.find("</HEAD", p + 6)) {
            out.append(head, from, p - from);
            out += meta;
            from = p;
        }
        out.append(head, from);
        FLines.Put(FHeadEnd, out);
    }

    void ShowProgress(int Index, int Last)
    {
        const int percent = CalcPercent(Index, Last);
        if (percent == FLastPercent)
            return;
        FLastPercent = percent;
        if (FProgress)
            FProgress(percent);
    }

    TStrings& FLines;
    const TLoadOptions& FOptions;
    const TLoadProgress& FProgress;
    const std::string FMetaLine;
    TTagFixState FState;
    bool FInScript = false;
    bool FMetaDone = false;
    int FHeadEnd = -1;
    int FLastPercent = -1;
};

}  // namespace

std::string FixTagCaseInLine(std::string L, int TabSize, int TagCaseMode, TTagFixState& State)
{
    if (TabSize > 0 && L.find('\t') != std::string::npos) {
        std::string expanded;
        expanded.reserve(L.size() + static_cast<size_t>(TabSize) * 4);
        for (const char c : L) {
            if (c == '\t')
                expanded.append(static_cast<size_t>(TabSize), ' ');
            else
                expanded += c;
        }
        L = std::move(expanded);
    }
    const size_t n = L.size();
    for (size_t i = 0; i < n; ++i) {
        char& c = L[i];
        if (State.InTag && !State.InQuote) {
            if (TagCaseMode == TagCaseLower)
                c = AsciiLower(c);
            else if (TagCaseMode == TagCaseUpper)
                c = AsciiUpper(c);
        }
        if (c == '>')
            State.InTag = false;
        if (c == '<') {
            State.InTag = true;
            if (i + 1 < n && (L[i + 1] == ' ' || L[i + 1] == '!' || L[i + 1] == '>'))
                State.InTag = false;
        }
        if (c == '"')
            State.InQuote = !State.InQuote;
    }
    if (n > 1 && (L[1] == '!' || L[1] == ' ' || L[1] == '>'))
        State.InTag = false;
    return L;
}

std::string MetaGeneratorLine(std::string_view Version)
{
    return "  <META NAME=\"GENERATOR\" CONTENT=\"Orvane - Version " + std::string(Version) + "\">";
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
    }
    options.UpdateGenerator = UpdateGeneratorEnabled();
    options.Pretty = Pretty;
    options.Version = GetFileVersionString(AppPaths::ExeName(), FileVersionSelector);
    return options;
}

void FixTagsInLines(TStrings& Lines, const TLoadOptions& Options, const TLoadProgress& Progress)
{
    TTagFixer(Lines, Options, Progress).Run();
}

void ProcessLoadedLines(TStrings& Lines, const std::string& FileName, const TLoadOptions& Options,
                        const TLoadProgress& Progress)
{
    if (Options.FixTags)
        FixTagsInLines(Lines, Options, Progress);
    if (Options.PrettyHTML && ExtensionContains(FileName, "HTM"))
        PrettyFormatLines(Lines, Options.Pretty);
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
