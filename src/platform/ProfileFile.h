#pragma once

#include <string>
#include <string_view>
#include <vector>

class TStrings;

// A settings file in the profile format: "[Section]" lines and "Key=Value" lines. Sections and
// keys are matched without regard to case; the file's order and every line the object does not
// change (comments, malformed lines, blank lines) are kept byte for byte. A new key is appended
// at the end of its section, a new section at the end of the file. Lines are written with CR LF.
//
// The file is read once when the object is created; writes are collected and written by
// UpdateFile (or, failing that, when the object is destroyed), always as an atomic replacement.
// A settings file beside the executable is read from, and written to, the place AppPaths gives
// for it (the user's folder when the executable's folder cannot be written).
class ProfileFile {
public:
    explicit ProfileFile(std::string FileName);
    virtual ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    const std::string& FileName() const { return FFileName; }

    // Keys and values are trimmed of surrounding blanks. A missing key gives Default.
    std::string ReadString(std::string_view Section, std::string_view Ident, std::string_view Default) const;
    // A missing key, or a value that is not an integer (decimal, "$" or "0x" hexadecimal), gives Default.
    int ReadInteger(std::string_view Section, std::string_view Ident, int Default) const;
    // Any integer other than 0 is true; a value that is not an integer gives Default.
    bool ReadBool(std::string_view Section, std::string_view Ident, bool Default) const;

    void WriteString(std::string_view Section, std::string_view Ident, std::string_view Value);
    void WriteInteger(std::string_view Section, std::string_view Ident, int Value);
    void WriteBool(std::string_view Section, std::string_view Ident, bool Value);  // 1 or 0

    bool SectionExists(std::string_view Section) const;
    bool ValueExists(std::string_view Section, std::string_view Ident) const;
    // The key names of a section, in file order.
    void ReadSection(std::string_view Section, TStrings& Strings) const;
    // The section names, in file order.
    void ReadSections(TStrings& Strings) const;
    // Every entry of a section in file order: "Key=Value", or the trimmed line itself for a line
    // without "=".
    void ReadSectionValues(std::string_view Section, TStrings& Strings) const;

    void EraseSection(std::string_view Section);
    void DeleteKey(std::string_view Section, std::string_view Ident);

    // Writes the pending changes; raises EFCreateError when the file cannot be replaced.
    void UpdateFile();
    bool Modified() const { return FModified; }

private:
    // [first line after the header, end) of a section, or {-1, -1} when it does not exist.
    std::pair<int, int> FindSection(std::string_view Section) const;
    int FindKey(int first, int last, std::string_view Ident) const;

    std::string FFileName;
    std::vector<std::string> FLines;
    bool FModified = false;
    bool FUnreadable = false;
};
