#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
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
    // The file exists but could not be read: it reads as empty, and UpdateFile refuses to replace it.
    bool Unreadable() const { return FUnreadable; }

private:
    // Where each section and key is, so that a look-up costs the same in a file of 100,000 keys
    // as in one of ten: reading every key of such a file one by one stays in proportion to it.
    struct TSection {
        int Header;  // the "[Name]" line
        int End;     // the next section's header, or the line count
        // The first entry line of each key, by its name in lower case.
        std::unordered_map<std::string, int> Keys;
    };
    // Built on first use and kept by the writers that only add at the end of the file; the others
    // drop it.
    void BuildIndex() const;
    // Adds Line to the section's keys when it is an entry.
    void IndexEntry(TSection& S, int Line) const;
    const TSection* IndexedSection(std::string_view Section) const;

    // [first line after the header, end) of a section, or {-1, -1} when it does not exist.
    std::pair<int, int> FindSection(std::string_view Section) const;
    // The first entry line of Ident in the section, or -1.
    int FindKey(const TSection& S, std::string_view Ident) const;

    std::string FFileName;
    std::vector<std::string> FLines;
    bool FModified = false;
    bool FUnreadable = false;
    mutable bool FIndexed = false;
    mutable std::vector<TSection> FSections;                       // in file order
    mutable std::unordered_map<std::string, size_t> FSectionNames;  // lower case -> first of the name
};
