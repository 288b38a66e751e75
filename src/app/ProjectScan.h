#pragma once

#include <string>
#include <vector>

#include "HTMLParse.h"

// What the project page's scans find: the files a page links to, and the pages and other files of
// a folder.

// Whether a file name is one of a project's pages: its extension, upper-cased, holds "ASP", "XML"
// or "HTM" (.asp, .xml, .htm, .html, .shtml, ...).
bool IsProjectPageName(const std::string& FileName);

// The files a page links to and that exist: the HREF of A, the SRC of IMG and of SCRIPT. A value
// that is an absolute path counts when that file exists; any other value is taken relative to the
// page's own folder, never to the current folder. Paths come back with "." and ".." resolved, each
// once, in the order the tags come.
class TProjectScanner {
public:
    TProjectScanner();
    TProjectScanner(const TProjectScanner&) = delete;
    TProjectScanner& operator=(const TProjectScanner&) = delete;

    // Reads the page and scans it; raises EFOpenError when it cannot be read.
    std::vector<std::string> ScanFile(const std::string& FileName);
    // Scans lines of a page that lives at FileName.
    std::vector<std::string> ScanLines(const std::string& FileName, const TStrings& Lines);

    // The page scanned last.
    const std::string& ScanFileName() const { return FScanFileName; }
    THTMLParse& HTMLParse1() { return FParse; }

private:
    void HTMLParse1OpenTag(const std::string& Tag, const std::string& Contents);

    THTMLParse FParse;
    std::string FScanFileName;
    std::vector<std::string> FFound;
};

// One file of a folder as the folder scans see it.
struct TFolderScanRow {
    std::string FileName;  // folder + name
    bool IsPage = false;
};

// The files of Folder (not its sub-folders, and no deeper), in name order: pages go into the
// project, the rest into the baggage. A folder is never a page, whatever its name.
std::vector<TFolderScanRow> ScanFolder(const std::string& Folder);
