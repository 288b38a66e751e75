/*
 * Extracts small pieces of text from pages and snippet files, and converts colours between TColor
 * and HTML digits. The page routines go through the text line by line, start collecting at an
 * opening tag and cut the result at its end. They search an upper-cased copy but cut the original;
 * this works because casing changes ASCII letters alone and so keeps each position. A file that
 * cannot be read raises from the body tag routine, while the title and description routines fall
 * back to a plain result.
 */
#include "SnipUtil.h"

#include "Settings.h"
#include "platform/CodePage.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/ScreenCursor.h"
#include "platform/StringList.h"
#include "platform/SysUtils.h"

std::string TrimLeadingBlanks(std::string_view Text)
{
    return std::string(Text.substr(LeadingBlanksAndTabs(Text)));
}

bool UpdateGeneratorEnabled()
{
    ProfileFile file(SettingsFileName());
    return UpdateGeneratorSetting.Read(file);
}

// The lines <body text="a" and link="b"> give <body text="a" link="b">. If no ">" follows, the tag
// is returned as far as it was collected.
std::string GetBodyTag(const std::string& FileName)
{
    THourGlass busy;
    TStringList lines;
    lines.LoadFromFile(FileName);  // a file that cannot be read raises
    std::string result;
    bool collecting = false;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line(lines[i]);
        if (collecting) {
            // A line break between attributes separates them: the tag's lines join with one
            // blank, or its attributes would run together.
            const std::string piece = Trim(line);
            if (!piece.empty())
                result = TrimRight(result) + " " + piece;
        }
        const size_t at = UpperCase(line).find("<BODY");
        if (at != std::string::npos) {
            result = line.substr(at);
            collecting = result.find('>') == std::string::npos;
        }
        // Before a tag is found the result is empty, so a ">" elsewhere in the page has no effect.
        const size_t close = result.find('>');
        if (close != std::string::npos) {
            result.resize(close + 1);
            return result;
        }
    }
    return result;
}

std::string GetTitleText(const std::string& FileName)
{
    THourGlass busy;
    std::string head;
    try {
        head = ReadFileHead(FileName, TitleScanBytes);
    } catch (const Exception&) {
        // An unreadable page counts as one without a title, so a caller listing many pages can
        // carry on.
        return {};
    }
    return TitleOfText(head);
}

std::string TitleOfText(std::string_view Text)
{
    constexpr std::string_view open = "<TITLE>", close = "</TITLE>";
    std::string result;
    bool collecting = false;
    for (const std::string_view line : TStrings::SplitLines(Text)) {
        // The title so far holds no end tag: one can only end in what this line adds, so the
        // search starts just before it (a title of many lines is not searched over and over).
        size_t from = result.size() < close.size() ? 0 : result.size() - (close.size() - 1);
        // Lines are joined with nothing between them, unlike in GetBodyTag, so an end tag split
        // over two lines is still found. The end tag has 8 characters, so at most 7 can stand in
        // the earlier text: with 20 characters collected, the search starts at 13.
        if (collecting)
            result += line;
        const size_t at = UpperCase(line).find(open);
        if (at != std::string::npos) {
            // A further start tag before any end tag discards what was collected and starts again;
            // the old search position no longer fits the new text, hence the reset to 0.
            result = line.substr(at + open.size());
            from = 0;
            collecting = true;
        }
        const size_t end = UpperCase(std::string_view(result).substr(from)).find(close);
        if (end != std::string::npos) {
            // The end was found in a part that begins at from, so from is added back to get the
            // position in the whole title.
            result.resize(from + end);
            return result;
        }
    }
    return result;
}

std::string ColorToHtml(TColor Color)
{
    // Orange is 0x0080FF as a TColor: the digits 0080FF are taken in pairs from the back and give
    // FF8000.
    const std::string h = IntToHex(static_cast<uint32_t>(Color), 6);
    // 0x00BBGGRR as at least six digits: the last six are BB GG RR.
    return h.substr(4, 2) + h.substr(2, 2) + h.substr(0, 2);
}

TColor HtmlToColor(std::string_view Text)
{
    std::string s(Text);
    if (!s.empty() && s[0] == '#')
        s.erase(0, 1);
    // The test is needed because substr raises when it starts past the end of the string.
    auto piece = [&s](size_t at) { return at < s.size() ? s.substr(at, 2) : std::string(); };
    const std::string hex = piece(4) + piece(2) + piece(0);
    int32_t value;
    // The digits are checked first so that a sign or blank is refused whatever the conversion
    // would accept; "$" marks the number as hexadecimal.
    if (hex.empty() || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos ||
        !TryStrToInt("$" + hex, value))
        throw EConvertError("'" + std::string(Text) + "' is not a valid integer value");
    return value;
}

// N is tested before the cast, since a negative int would turn into an enormous size_t.
std::string MakeSpaces(int N) { return N < 1 ? std::string() : std::string(static_cast<size_t>(N), ' '); }

int CountFiles(const std::string& Folder, const std::string& Mask)
{
    // Matching sub-folders count as well, because FindEntries returns them along with the files.
    return static_cast<int>(FindEntries(IncludeTrailingPathDelimiter(Folder), Mask).size());
}

std::string GetSnippetDescription(const std::string& FileName)
{
    std::string result = FileName;
    TStringList lines;
    try {
        lines.LoadFromFile(FileName);
    } catch (const Exception&) {
        return result;
    }
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line(lines[i]);
        const size_t at = UpperCase(line).find(SnippetDescriptionMarker);
        if (at == std::string::npos)
            continue;
        std::string rest = line.substr(at + SnippetDescriptionMarker.size());
        // Each "-->" in the rest of the line goes, not just the first. <!--Snippet:Two columns-->
        // gives "Two columns"; a marker with nothing after it gives an empty text rather than the
        // file name.
        for (size_t p = rest.find("-->"); p != std::string::npos; p = rest.find("-->"))
            rest.erase(p, 3);
        return Trim(rest);
    }
    return result;
}

// In a href=x y, position 8 is the x: the search back meets "=" at 7 and removes everything up to
// it, then the blank after x ends the word.
std::string WordAtPos(std::string_view S, int P)
{
    static constexpr std::string_view kDelimiters = "<>\",*?= '";
    auto isDelimiter = [](char c) { return kDelimiters.find(c) != std::string_view::npos; };
    if (S.empty())
        return {};
    std::string s(S);
    // A delimiter at P itself is removed too, so the word after it is taken. Positions past the
    // end are passed over, and a P below 1 leaves the start of the text in place.
    for (int i = P; i >= 1; --i) {
        if (i <= static_cast<int>(s.size()) && isDelimiter(s[static_cast<size_t>(i - 1)])) {
            s.erase(0, static_cast<size_t>(i));
            break;
        }
    }
    for (int i = 1; i < static_cast<int>(s.size()); ++i) {
        if (isDelimiter(s[static_cast<size_t>(i - 1)])) {
            s.resize(static_cast<size_t>(i - 1));
            break;
        }
    }
    const size_t gt = s.find('>');
    if (gt != std::string::npos)
        s.resize(gt);
    return s;
}
