#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Projects: a named list of pages and of the files those pages use (the baggage), kept in a
// project file in the settings-file format:
//   [ProjectFiles] File1..FileN       a page: folder + file name
//   [BaggageFiles] File1..FileN       a baggage file: folder + file name
//                  BaggageType1..N    "A" found by a scan, "U" added by the user
//   [Project]      Sorted             1 or 0
// Keys are numbered from 1 without gaps; a reader stops at the first missing File key.

inline constexpr const char* SProjectExtension = ".bsj";
inline constexpr const char* SNoProjectLoaded = "<no project loaded>";
// Shown in the Directory column of a page whose file does not exist.
inline constexpr const char* SMissingFolder = "???";

inline constexpr char BaggageScanned = 'A';
inline constexpr char BaggageUser = 'U';

struct TBaggageEntry {
    std::string FileName;
    char Type = BaggageScanned;
};

// What a project file holds.
struct TProjectFileData {
    std::vector<std::string> Pages;
    std::vector<TBaggageEntry> Baggage;
    bool Sorted = true;
};

// The project file as the project page loads it. A missing file reads as an empty project.
TProjectFileData ReadProjectFile(const std::string& FileName);
// The project's pages as the searches over the project read them: an entry whose value is "*"
// ends the list too. None for a missing file.
std::vector<std::string> ReadProjectPages(const std::string& FileName);
// Replaces both lists and the sort flag; other sections and keys of the file stay as they are.
// Without a file name nothing is written. Raises EFCreateError when the file cannot be written.
void WriteProjectFile(const std::string& FileName, const TProjectFileData& Data);
// Creates the file empty, or empties it. Raises EFCreateError when it cannot be written.
void CreateEmptyProjectFile(const std::string& FileName);

// One row of the project list.
struct TProjectRow {
    std::string Caption;  // the file name
    // The folder with its trailing "/", also for a file that is missing, so that saving keeps it;
    // empty for a page listed without a folder.
    std::string Folder;
    bool Exists = false;
    std::string Title;
    std::string SizeText;
    std::string DateText;

    std::string Path() const { return Folder + Caption; }
    // What the Directory column shows.
    std::string_view DirectoryText() const;
};

// One row of the baggage list.
struct TBaggageRow {
    std::string Caption;
    char Type = BaggageScanned;
    std::string Folder;
    bool Exists = false;
    std::string SizeText;  // "???" for a missing file

    std::string Path() const { return Folder + Caption; }
};

// Whether a project entry names a file: only a full path does. A bare name is the mark of a page
// that was missing when it was listed, and a relative path would depend on the current folder,
// which has nothing to do with the project: neither is looked for.
bool IsProjectPath(std::string_view FileName);

// The row of a page, with the file's title, size and date when it exists.
TProjectRow MakeProjectRow(const std::string& FileName);
// The rows of many pages, in the order given; the same rows MakeProjectRow makes one by one.
std::vector<TProjectRow> MakeProjectRows(const std::vector<const std::string*>& FileNames);
TBaggageRow MakeBaggageRow(const std::string& FileName, char Type);

// The project page's two lists. The baggage is always in caption order; the pages are in caption
// order while Sorted, else in the order they were added and moved to. The same path is listed
// once per list; paths are compared exactly, as file names are case-sensitive.
class TProjectLists {
public:
    const std::vector<TProjectRow>& Files() const { return FFiles; }
    const std::vector<TBaggageRow>& Baggage() const { return FBaggage; }

    // Index of the new row; -1 when the path is already listed.
    int AddProjectFile(const std::string& FileName);
    int AddBaggageFile(const std::string& FileName, char Type);
    int IndexOfProjectFile(const std::string& FileName) const;
    int IndexOfBaggageFile(const std::string& FileName) const;
    void DeleteProjectFile(int Index);
    void DeleteBaggageFile(int Index);
    // Gives a baggage row another file name in the same folder (its caption edited in place); the
    // row keeps its type and takes its place in caption order. The new index; -1 when the name is
    // no file name or that file is listed already.
    int RenameBaggageFile(int Index, const std::string& Caption);
    // Swaps two rows of the project list (Up and Down).
    void ExchangeProjectFiles(int A, int B);
    void ClearProjectFiles();
    void ClearBaggage();
    // The baggage rows a scan found ("A"); the user's rows stay.
    void RemoveScannedBaggage();

    bool Sorted() const { return FSorted; }
    // Sorting puts the pages in caption order; unsorting keeps the order they are in.
    void SetSorted(bool Value);

    // Fills both lists from a project file's contents, and gives them back for saving.
    void Assign(const TProjectFileData& Data);
    TProjectFileData Data() const;

private:
    int SortedInsertIndex(const std::string& Caption) const;
    void SortBaggage();

    std::vector<TProjectRow> FFiles;
    std::vector<TBaggageRow> FBaggage;
    // The paths of each list's rows, so that the test for a path listed already does not go
    // over every row: a project of 100,000 pages loads in proportion to its size.
    std::unordered_set<std::string> FFilePaths;
    std::unordered_set<std::string> FBaggagePaths;
    bool FSorted = true;
};
