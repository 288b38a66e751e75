#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Icons taken from files, for the user palette's buttons and its icon picker: the program's own
// icon set, one icon per icon file, one per picture the platform reads. A file that holds no icon
// the platform can read has none; asking never fails. The window backend installs the
// implementation; without one, no file has an icon.

// A picture as the icon source gives it: row by row, 32-bit 0xAARRGGBB (not premultiplied).
struct TIconPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;
};

// The size the icons come at: a larger picture is scaled down into it, a smaller one up, keeping
// its proportions.
inline constexpr int LargeIconSize = 32;

class IIconSource {
public:
    virtual ~IIconSource() = default;
    // The number of icons in the file; 0 for a file with none, or no file.
    virtual int IconCount(const std::string& FileName) = 0;
    // Icon Index of the file (0-based); none when the file has no such icon.
    virtual std::optional<TIconPicture> ExtractIcon(const std::string& FileName, int Index) = 0;
};

IIconSource& IconSource();
// nullptr goes back to the default, which finds no icon anywhere. Returns the backend it replaces
// (nullptr for the default).
IIconSource* SetIconSourceBackend(IIconSource* Backend);
