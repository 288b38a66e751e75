/*
 * Picks out the files a project can take in, either by following the links of one page or by
 * listing one folder. A scan stores the page's name, fills the parser's lines and runs it; the
 * parser calls back for each open tag, and the handler adds what it finds to a list that the scan
 * then hands over. The page's name and the list are members shared with that handler, so both must
 * be ready before the parser runs.
 */
#include "ProjectScan.h"

#include <algorithm>

#include "KivUtils.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"

bool IsProjectPageName(const std::string& FileName)
{
    const std::string ext = UpperCase(ExtractFileExt(ExtractFileName(FileName)));
    return ext.find("ASP") != std::string::npos || ext.find("XML") != std::string::npos ||
           ext.find("HTM") != std::string::npos;
}

TProjectScanner::TProjectScanner()
{
    // The parser keeps a handler bound to this very object, which is why the class forbids
    // copying: a copy's parser would still call the first scanner.
    FParse.OnOpenTag = TOnFoundTag::Bind<&TProjectScanner::HTMLParse1OpenTag>(this);
}

std::vector<std::string> TProjectScanner::ScanFile(const std::string& FileName)
{
    FScanFileName = FileName;
    FParse.Lines().LoadFromFile(FileName);
    FFound.clear();
    FParse.Execute();
    // The move leaves the member in an unspecified state, so the next scan relies on its own
    // clear() before it runs.
    return std::move(FFound);
}

std::vector<std::string> TProjectScanner::ScanLines(const std::string& FileName, const TStrings& Lines)
{
    // Nothing is read from FileName here; it supplies the folder that relative links are resolved
    // against.
    FScanFileName = FileName;
    FParse.Lines().Assign(Lines);
    FFound.clear();
    FParse.Execute();
    return std::move(FFound);
}

void TProjectScanner::HTMLParse1OpenTag(const std::string& Tag, const std::string& Contents)
{
    const std::string tag = UpperCase(Tag);
    const char* attribute = tag == "A" ? "HREF" : (tag == "IMG" || tag == "SCRIPT") ? "SRC" : nullptr;
    if (!attribute)
        return;
    // Turns HREF = "a.htm" into HREF="a.htm" before the attribute is looked up.
    const std::string value =
        THTMLParse::GetAttribute(attribute, ReplaceAllOccurrences(Contents, " = ", "="));
    if (value.empty())
        return;
    // A relative value names a file beside the page; the current folder is unrelated to it.
    const std::string candidate =
        value.front() == PathDelim ? value : AddTrailingBackslash(ExtractFilePath(FScanFileName)) + value;
    // A web address joined to the page's folder names no existing file, so such links drop out
    // here.
    if (!FileExists(candidate))
        return;
    // Expanding comes before the duplicate test, so "b.gif" and "img/../b.gif" count as one file.
    std::string found = ExpandFileName(candidate);
    if (std::find(FFound.begin(), FFound.end(), found) == FFound.end())
        FFound.push_back(std::move(found));
}

std::vector<TFolderScanRow> ScanFolder(const std::string& Folder)
{
    const std::string folder = IncludeTrailingPathDelimiter(Folder);
    std::vector<TSearchRec> entries = FindEntries(folder, "*");
    std::sort(entries.begin(), entries.end(), [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
    std::vector<TFolderScanRow> rows;
    for (const TSearchRec& entry : entries) {
        if (entry.IsDirectory)
            continue;
        // The row keeps the full path, while the page test gets the bare name.
        rows.push_back({folder + entry.Name, IsProjectPageName(entry.Name)});
    }
    return rows;
}
