#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Colors.h"

class ProfileFile;

// The colour-scheme file: the executable's path with the extension ".dcs", in the settings-file
// format. [Schemes] Count gives the number of schemes; [Scheme1] .. [SchemeN] hold one each: its
// Title, the editor's look and seven attributes of the HTML highlighter, whose colours are grid
// indexes (ColorGridTable.h), not colour values.

std::string ColorSchemeFileName();
// The most schemes a file is read with: a larger Count counts as this many.
inline constexpr int MaxColorSchemes = 10000;

// The attributes of a scheme, in the order they are applied and saved. "value" comes twice with
// the same keys; the names are matched against the highlighter's without regard to case, and
// keys are formed by plain concatenation ("reserved wordbold").
inline constexpr std::array<const char*, 8> SchemeAttributeNames = {
    "comment", "identifier", "reserved word", "space", "value", "symbol", "text", "value",
};

// One attribute of a scheme. A value the file does not hold, or holds damaged, is empty: the
// control it would set keeps its state.
struct TSchemeAttribute {
    std::optional<int> Foreground;  // grid index 0-15
    std::optional<int> Background;  // grid index 0-15
    std::optional<bool> Bold;
    std::optional<bool> Italic;
    std::optional<bool> Underline;
    std::optional<bool> StrikeOut;
};

struct TColorScheme {
    std::optional<TColor> EditorBackground;
    std::optional<TColor> GutterColor;
    std::optional<int> GutterWidth;
    std::optional<bool> LineNumbers;
    std::optional<int> SelectionFore;  // grid index 0-15
    std::optional<int> SelectionBack;  // grid index 0-15
    std::array<TSchemeAttribute, SchemeAttributeNames.size()> Attributes;  // SchemeAttributeNames' order
};

// The title scheme Number is listed under: its Title, else "Untitled " and the number.
std::string ColorSchemeTitle(const ProfileFile& File, int Number);
// The titles of schemes 1 to Count, in number order.
std::vector<std::string> ReadColorSchemeTitles(const ProfileFile& File);
// Titles as the scheme list shows them: alphabetically without regard to case, equal titles in
// their file order.
std::vector<std::string> SortColorSchemeTitles(std::vector<std::string> Titles);
// The number of the scheme listed under Title (compared with case), 0 when there is none. Of
// several schemes with one title the last one counts.
int FindColorScheme(const ProfileFile& File, std::string_view Title);
// What scheme Number holds; Number 0 gives a scheme without values. Integers that are not
// numbers and grid indexes outside 0-15 are left empty, so that a damaged value changes nothing.
TColorScheme ReadColorScheme(const ProfileFile& File, int Number);
// Appends a scheme: Count goes up by one and [Scheme<Count>] gets Title and every value Scheme
// holds (grid indexes as given). Returns the new scheme's number.
int AppendColorScheme(ProfileFile& File, std::string_view Title, const TColorScheme& Scheme);
