#include "Project.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "KivUtils.h"
#include "SnipUtil.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/SysUtils.h"

namespace {

constexpr const char* SProjectFilesSection = "ProjectFiles";
constexpr const char* SBaggageFilesSection = "BaggageFiles";
constexpr const char* SProjectSection = "Project";
constexpr const char* SFileKey = "File";
constexpr const char* SBaggageTypeKey = "BaggageType";
constexpr const char* SSortedKey = "Sorted";

// The value every reader gives a missing key, so that the list ends there. The project page's
// reader and the searches' reader use different ones, so an entry holding the searches' value
// still loads on the page.
constexpr const char* SLoadEnd = "**";
constexpr const char* SSearchEnd = "*";

std::string FileKey(int I) { return SFileKey + IntToStr(I); }

bool CaptionLess(const std::string& A, const std::string& B) { return AnsiCompareText(A, B) < 0; }

}  // namespace

TProjectFileData ReadProjectFile(const std::string& FileName)
{
    const ProfileFile file(FileName);
    TProjectFileData data;
    for (int i = 1;; ++i) {
        std::string value = file.ReadString(SProjectFilesSection, FileKey(i), SLoadEnd);
        if (value == SLoadEnd)
            break;
        data.Pages.push_back(std::move(value));
    }
    for (int i = 1;; ++i) {
        std::string value = file.ReadString(SBaggageFilesSection, FileKey(i), SLoadEnd);
        if (value == SLoadEnd)
            break;
        const std::string type = file.ReadString(SBaggageFilesSection, SBaggageTypeKey + IntToStr(i), "A");
        data.Baggage.push_back({std::move(value), type.empty() ? BaggageScanned : type[0]});
    }
    data.Sorted = file.ReadBool(SProjectSection, SSortedKey, true);
    return data;
}

std::vector<std::string> ReadProjectPages(const std::string& FileName)
{
    const ProfileFile file(FileName);
    std::vector<std::string> pages;
    for (int i = 1;; ++i) {
        std::string value = file.ReadString(SProjectFilesSection, FileKey(i), SSearchEnd);
        if (value == SSearchEnd)
            break;
        pages.push_back(std::move(value));
    }
    return pages;
}

void WriteProjectFile(const std::string& FileName, const TProjectFileData& Data)
{
    // No project: there is no file the lists belong to.
    if (FileName.empty())
        return;
    ProfileFile file(FileName);
    file.EraseSection(SProjectFilesSection);
    file.WriteBool(SProjectSection, SSortedKey, Data.Sorted);
    for (size_t i = 0; i < Data.Pages.size(); ++i)
        file.WriteString(SProjectFilesSection, FileKey(static_cast<int>(i) + 1), Data.Pages[i]);
    file.EraseSection(SBaggageFilesSection);
    for (size_t i = 0; i < Data.Baggage.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        file.WriteString(SBaggageFilesSection, FileKey(n), Data.Baggage[i].FileName);
        file.WriteString(SBaggageFilesSection, SBaggageTypeKey + IntToStr(n), std::string(1, Data.Baggage[i].Type));
    }
    file.UpdateFile();
}

void CreateEmptyProjectFile(const std::string& FileName) { WriteFileAtomically(FileName, ""); }

bool IsProjectPath(std::string_view FileName) { return !FileName.empty() && FileName.front() == PathDelim; }

// ---- rows ----------------------------------------------------------------------------------------

std::string_view TProjectRow::DirectoryText() const { return Exists ? std::string_view(Folder) : SMissingFolder; }

TProjectRow MakeProjectRow(const std::string& FileName)
{
    TProjectRow row;
    row.Caption = ExtractFileName(FileName);
    row.Folder = ExtractFilePath(FileName);
    if (!IsProjectPath(FileName))
        return row;
    // One glance for all the columns: a project lists pages by the hundred thousand.
    const std::optional<TFileGlance> glance = GlanceAtFile(FileName, TitleScanBytes);
    row.Exists = glance && !glance->Entry.IsDirectory;
    if (row.Exists) {
        row.Title = TitleOfText(glance->Head);
        row.SizeText = FileSizeText(glance->Entry.Size);
        row.DateText = FileDateText(glance->Entry.Time);
    }
    return row;
}

TBaggageRow MakeBaggageRow(const std::string& FileName, char Type)
{
    TBaggageRow row;
    row.Caption = ExtractFileName(FileName);
    row.Type = Type;
    row.Folder = ExtractFilePath(FileName);
    row.Exists = IsProjectPath(FileName) && FileExists(FileName);
    row.SizeText = row.Exists ? GetFileSizeText(FileName) : SMissingFolder;
    return row;
}

std::vector<TProjectRow> MakeProjectRows(const std::vector<const std::string*>& FileNames)
{
    std::vector<TProjectRow> rows(FileNames.size());
    // A row costs a few calls to the system and little else, and the calls of different files
    // wait for each other nowhere: a large project is looked at by several threads at once, each
    // taking the next run of rows, which start-up with 100,000 pages needs to stay short.
    constexpr size_t RunLength = 256;
    constexpr unsigned MaxThreads = 8;
    std::atomic<size_t> next {0};
    const auto work = [&] {
        for (;;) {
            const size_t from = next.fetch_add(RunLength);
            if (from >= rows.size())
                return;
            for (size_t i = from; i < std::min(rows.size(), from + RunLength); ++i)
                rows[i] = MakeProjectRow(*FileNames[i]);
        }
    };
    const size_t runs = (rows.size() + RunLength - 1) / RunLength;
    const size_t count = std::max<size_t>(1, std::min<size_t>({std::thread::hardware_concurrency(), MaxThreads, runs}));
    // One failure each (this thread's last); the first one stops the others after their run.
    std::vector<std::exception_ptr> failures(count);
    const auto guarded = [&](size_t Thread) {
        try {
            work();
        } catch (...) {
            failures[Thread] = std::current_exception();
            next = rows.size();
        }
    };
    std::vector<std::thread> threads;
    for (size_t t = 0; t + 1 < count; ++t) {
        try {
            threads.emplace_back(guarded, t);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: those running and this one do the rest
        }
    }
    guarded(count - 1);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    return rows;
}

// ---- the lists -----------------------------------------------------------------------------------

int TProjectLists::IndexOfProjectFile(const std::string& FileName) const
{
    for (size_t i = 0; i < FFiles.size(); ++i)
        if (FFiles[i].Path() == FileName)
            return static_cast<int>(i);
    return -1;
}

int TProjectLists::IndexOfBaggageFile(const std::string& FileName) const
{
    for (size_t i = 0; i < FBaggage.size(); ++i)
        if (FBaggage[i].Path() == FileName)
            return static_cast<int>(i);
    return -1;
}

int TProjectLists::SortedInsertIndex(const std::string& Caption) const
{
    // After the rows of an equal caption, so that rows keep the order they came in.
    const auto before = [](const std::string& c, const TProjectRow& r) { return CaptionLess(c, r.Caption); };
    const auto at = std::upper_bound(FFiles.begin(), FFiles.end(), Caption, before);
    return static_cast<int>(at - FFiles.begin());
}

int TProjectLists::AddProjectFile(const std::string& FileName)
{
    if (!FFilePaths.insert(FileName).second)
        return -1;
    TProjectRow row = MakeProjectRow(FileName);
    const int index = FSorted ? SortedInsertIndex(row.Caption) : static_cast<int>(FFiles.size());
    FFiles.insert(FFiles.begin() + index, std::move(row));
    return index;
}

int TProjectLists::AddBaggageFile(const std::string& FileName, char Type)
{
    if (!FBaggagePaths.insert(FileName).second)
        return -1;
    TBaggageRow row = MakeBaggageRow(FileName, Type);
    const auto before = [](const std::string& c, const TBaggageRow& r) { return CaptionLess(c, r.Caption); };
    const auto at = std::upper_bound(FBaggage.begin(), FBaggage.end(), row.Caption, before);
    const int index = static_cast<int>(at - FBaggage.begin());
    FBaggage.insert(at, std::move(row));
    return index;
}

void TProjectLists::DeleteProjectFile(int Index)
{
    if (Index >= 0 && Index < static_cast<int>(FFiles.size())) {
        FFilePaths.erase(FFiles[Index].Path());
        FFiles.erase(FFiles.begin() + Index);
    }
}

void TProjectLists::DeleteBaggageFile(int Index)
{
    if (Index >= 0 && Index < static_cast<int>(FBaggage.size())) {
        FBaggagePaths.erase(FBaggage[Index].Path());
        FBaggage.erase(FBaggage.begin() + Index);
    }
}

int TProjectLists::RenameBaggageFile(int Index, const std::string& Caption)
{
    if (Index < 0 || Index >= static_cast<int>(FBaggage.size()))
        return -1;
    if (Caption.empty() || Caption == "." || Caption == ".." || Caption.find('/') != std::string::npos ||
        Caption.find('\0') != std::string::npos)
        return -1;
    if (Caption == FBaggage[Index].Caption)
        return Index;
    const std::string path = FBaggage[Index].Folder + Caption;
    if (IndexOfBaggageFile(path) >= 0)
        return -1;
    const char type = FBaggage[Index].Type;
    FBaggage.erase(FBaggage.begin() + Index);
    return AddBaggageFile(path, type);
}

void TProjectLists::ExchangeProjectFiles(int A, int B)
{
    const int n = static_cast<int>(FFiles.size());
    if (A >= 0 && A < n && B >= 0 && B < n)
        std::swap(FFiles[A], FFiles[B]);
}

void TProjectLists::ClearProjectFiles()
{
    FFiles.clear();
    FFilePaths.clear();
}

void TProjectLists::ClearBaggage()
{
    FBaggage.clear();
    FBaggagePaths.clear();
}

void TProjectLists::RemoveScannedBaggage()
{
    std::erase_if(FBaggage, [this](const TBaggageRow& r) {
        if (r.Type != BaggageScanned)
            return false;
        FBaggagePaths.erase(r.Path());
        return true;
    });
}

void TProjectLists::SetSorted(bool Value)
{
    FSorted = Value;
    if (FSorted)
        std::stable_sort(FFiles.begin(), FFiles.end(),
                         [](const TProjectRow& a, const TProjectRow& b) { return CaptionLess(a.Caption, b.Caption); });
}

void TProjectLists::SortBaggage()
{
    // Stable: rows of equal captions keep the order they came in, as when each went to its place.
    std::stable_sort(FBaggage.begin(), FBaggage.end(),
                     [](const TBaggageRow& a, const TBaggageRow& b) { return CaptionLess(a.Caption, b.Caption); });
}

void TProjectLists::Assign(const TProjectFileData& Data)
{
    ClearProjectFiles();
    ClearBaggage();
    // Listed in the file's order first, so that an unsorted project keeps it; then each list is
    // sorted once, rather than each row put in its place among all the others.
    FSorted = false;
    std::unordered_set<std::string> paths;
    std::vector<const std::string*> pages;
    pages.reserve(Data.Pages.size());
    for (const std::string& page : Data.Pages)
        if (paths.insert(page).second)
            pages.push_back(&page);
    FFiles = MakeProjectRows(pages);
    FFilePaths = std::move(paths);
    for (const TBaggageEntry& entry : Data.Baggage)
        if (FBaggagePaths.insert(entry.FileName).second)
            FBaggage.push_back(MakeBaggageRow(entry.FileName, entry.Type));
    SortBaggage();
    SetSorted(Data.Sorted);
}

TProjectFileData TProjectLists::Data() const
{
    TProjectFileData data;
    data.Sorted = FSorted;
    for (const TProjectRow& row : FFiles)
        data.Pages.push_back(row.Path());
    for (const TBaggageRow& row : FBaggage)
        data.Baggage.push_back({row.Path(), row.Type});
    return data;
}
