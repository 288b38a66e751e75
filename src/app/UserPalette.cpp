/*
 * Keeps the tool palette's pages as sections of a profile file and checks the texts that go in and
 * out of it. Reading goes from the section names to the buttons of one section, and a button's
 * code stays in its stored one-line form until PaletteCodeText makes it insertable. Writing
 * replaces a whole section and encodes the line breaks again through OneLine. The functions share
 * no state beyond the ProfileFile handed to them.
 */
#include "UserPalette.h"

#include <climits>
#include <map>
#include <unordered_set>

#include "KivUtils.h"
#include "platform/AppPaths.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/StringList.h"
#include "platform/SysUtils.h"

namespace {

constexpr const char* SButtonKey = "Button";
constexpr const char* SCodeKey = "Code";
constexpr const char* SIconKey = "Icon";
// Stands both for a key that is absent and for a stored "*", so the two cannot be told apart after
// reading.
constexpr const char* SMissing = "*";
constexpr const char* SLineBreakCode = "#13#10";

constexpr const char* SCaptionEmpty = "A page needs a caption.";
constexpr const char* SCaptionBracket = "A page caption cannot contain \"]\".";
constexpr const char* SCaptionLineBreak = "A page caption must be a single line.";
constexpr const char* SCaptionTaken = "There is already a page called \"%s\".";

std::string NamesOf(std::string_view Key, int Number) { return std::string(Key) + std::to_string(Number); }

// A value as one line of the file.
std::string OneLine(std::string_view Value)
{
    std::string out;
    out.reserve(Value.size());
    for (size_t i = 0; i < Value.size(); ++i) {
        const char c = Value[i];
        // A CR LF pair becomes one code, and so does a lone CR or LF: "a\r\nb" and "a\nb" both
        // give "a#13#10b".
        if (c == '\r' || c == '\n') {
            out += SLineBreakCode;
            if (c == '\r' && i + 1 < Value.size() && Value[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Decimal only, with an optional sign and blanks around; none when it does not fit an int.
std::optional<int> DecimalNumber(std::string_view Text)
{
    const std::string_view t = TrimBlanksAndTabs(Text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    // Empty text or a sign alone holds no digits and is no number.
    if (i == t.size())
        return std::nullopt;
    long long value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        value = value * 10 + (t[i] - '0');
        // Testing after each digit keeps value far below the long long limit however long the text
        // is. The + 1 lets 2147483648 pass, which is valid once negated.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Catches 2147483648 without a minus sign, which the loop let through.
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::string PaletteFileName() { return ChangeFileExt(AppPaths::ExeName(), ".vcl"); }

std::vector<std::string> ReadPalettePages(const ProfileFile& File)
{
    TStringList sections;
    File.ReadSections(sections);
    std::vector<std::string> pages;
    std::unordered_set<std::string> seen;
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string_view name = sections[i];
        // The set holds lower-case names while the page keeps its first spelling: "Tags" followed
        // by "TAGS" gives just "Tags".
        if (seen.insert(AnsiLowerCase(name)).second)
            pages.emplace_back(name);
    }
    return pages;
}

std::vector<TPaletteButton> ReadPaletteButtons(const ProfileFile& File, std::string_view Section)
{
    // One pass over the section instead of a look-up per key: a page of a few thousand buttons
    // would otherwise scan the section once for every key.
    TStringList values;
    File.ReadSectionValues(Section, values);
    std::map<std::string, std::string> keys;
    for (int i = 0; i < values.Count(); ++i) {
        const std::string_view entry = values[i];
        // Splitting at the first "=" leaves later ones in the value, as in Code1=<A HREF="x">,
        // whose value is <A HREF="x">.
        const size_t eq = entry.find('=');
        if (eq == std::string_view::npos)
            continue;
        // The first of two equal keys is the one a look-up finds.
        keys.emplace(AnsiUpperCase(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
    }
    // Upper-cases the key as the map's keys were, so "icon1" in the file is found as Icon1.
    const auto read = [&](const char* Key, int Number) {
        const auto it = keys.find(AnsiUpperCase(NamesOf(Key, Number)));
        return it == keys.end() ? std::string(SMissing) : it->second;
    };
    std::vector<TPaletteButton> buttons;
    // The numbers must run without a gap: if Icon3 is missing, Button4 and those after it are not
    // read even when the section has them.
    for (int i = 1;; ++i) {
        std::string icon = read(SIconKey, i);
        if (icon == SMissing)
            break;
        buttons.push_back({read(SButtonKey, i), read(SCodeKey, i), std::move(icon)});
    }
    return buttons;
}

void WritePalettePage(ProfileFile& File, std::string_view Section, const std::vector<TPaletteButton>& Buttons)
{
    // Without erasing first, a page cut from five buttons to three would keep its old Icon4 and
    // Icon5, and the next reading would bring those buttons back.
    File.EraseSection(Section);
    for (size_t i = 0; i < Buttons.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        File.WriteString(Section, NamesOf(SButtonKey, number), OneLine(Buttons[i].Button));
        File.WriteString(Section, NamesOf(SCodeKey, number), OneLine(Buttons[i].Code));
        File.WriteString(Section, NamesOf(SIconKey, number), OneLine(Buttons[i].Icon));
    }
}

std::string FilterNameChars(std::string_view Text)
{
    std::string out;
    // Plain range tests do not depend on the locale, and bytes outside ASCII drop out.
    for (const char c : Text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += c;
    return out;
}

std::string PaletteButtonName(std::string_view Section, int Number)
{
    // The filter takes out the underscore as well.
    return FilterNameChars(std::string(Section) + "_" + std::to_string(Number));
}

// Undoes OneLine, except that a lone CR or LF comes back as CR LF.
std::string PaletteCodeText(std::string_view Code) { return ReplaceAllOccurrences(Code, SLineBreakCode, "\r\n"); }

TIconSpec ParseIconSpec(std::string_view Spec)
{
    const size_t comma = Spec.rfind(',');
    if (comma == std::string_view::npos)
        return {std::string(Spec), 0};
    // "a,b.ico,3" gives the file "a,b.ico" and 3; "a.ico," and "a.ico,x" give "a.ico" without a
    // number.
    return {std::string(Spec.substr(0, comma)), DecimalNumber(Spec.substr(comma + 1))};
}

std::string MakeIconSpec(std::string_view FileName, int Number)
{
    return std::string(FileName) + "," + std::to_string(Number);
}

bool IconSpecFileExists(const TIconSpec& Spec)
{
    return Spec.FileName != SMissing && !Spec.FileName.empty() && FileExists(Spec.FileName);
}

std::string PageCaptionAsStored(std::string_view Caption) { return std::string(TrimBlanksAndTabs(Caption)); }

std::string PageCaptionProblem(std::string_view Caption, const std::vector<std::string>& Pages, int Index)
{
    // Judges the caption in its stored form. Only blanks and tabs are trimmed, so a line break at
    // either end still reaches the test for it below.
    const std::string caption = PageCaptionAsStored(Caption);
    if (caption.empty())
        return SCaptionEmpty;
    if (caption.find(']') != std::string::npos)
        return SCaptionBracket;
    if (caption.find_first_of("\r\n") != std::string::npos)
        return SCaptionLineBreak;
    for (size_t i = 0; i < Pages.size(); ++i) {
        // Skipping the page's own entry lets it keep its name or change just the case. Index -1
        // equals no i, so a new page is compared with every existing one.
        if (static_cast<int>(i) == Index || !AnsiSameText(PageCaptionAsStored(Pages[i]), caption))
            continue;
        std::string message = SCaptionTaken;
        // Replacing the text instead of using it as a format leaves a "%" in a page name as it is.
        message.replace(message.find("%s"), 2, Pages[i]);
        return message;
    }
    return {};
}
