#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProfileFile;

// The user palette file: the executable's path with the extension ".vcl", in the settings-file
// format. Each section is a page of the palette, captioned with the section's name; its buttons
// are numbered from 1 with the keys ButtonN (the hint), CodeN (the code, "#13#10" standing for a
// line break) and IconN (the icon entry). A page's buttons end at the first IconN that is missing
// or "*".

std::string PaletteFileName();

struct TPaletteButton {
    std::string Button;  // the hint
    std::string Code;    // as stored, with "#13#10"
    std::string Icon;    // the icon entry
    bool operator==(const TPaletteButton&) const = default;
};

// The page captions in file order. A name that appears again (case ignored) is left out: its
// values could never be read, as every look-up finds the first section of that name.
std::vector<std::string> ReadPalettePages(const ProfileFile& File);
// The buttons of one page; a missing ButtonN or CodeN reads as "*".
std::vector<TPaletteButton> ReadPaletteButtons(const ProfileFile& File, std::string_view Section);
// Erases the page's section and writes its buttons as a new section, which goes to the end of the
// file. A line break in a value is written as "#13#10", so that no value can end its own line and
// turn the rest into other keys.
void WritePalettePage(ProfileFile& File, std::string_view Section, const std::vector<TPaletteButton>& Buttons);

// The characters of Text that may stand in a button's name: the ASCII letters and digits.
std::string FilterNameChars(std::string_view Text);
// The name of button Number of a page: "My tags", 2 gives "Mytags2".
std::string PaletteButtonName(std::string_view Section, int Number);
// The text a button inserts: its code with every "#13#10" made a line break (CR LF).
std::string PaletteCodeText(std::string_view Code);

// An icon entry: a file, a comma and the icon's 0-based number in decimal; without a comma the
// whole text is the file and the number 0.
struct TIconSpec {
    std::string FileName;
    // None when the text after the comma is not a decimal number.
    std::optional<int> Number;
};
// The number follows the last comma, so a file whose name holds a comma can be given too; for an
// entry whose number is readable at all this is the same comma as the first.
TIconSpec ParseIconSpec(std::string_view Spec);
std::string MakeIconSpec(std::string_view FileName, int Number);
// Whether the entry names a file to take an icon from: not "*", and the file exists.
bool IconSpecFileExists(const TIconSpec& Spec);

// Why Caption cannot be the caption of page Index among Pages (Index -1 for a new page), or empty
// when it can. The section name of the file ends at "]" and is matched without regard to case, so
// such captions could not be read back as the page the user named.
std::string PageCaptionProblem(std::string_view Caption, const std::vector<std::string>& Pages, int Index);
// The caption as the file keeps it: without the blanks around it.
std::string PageCaptionAsStored(std::string_view Caption);
