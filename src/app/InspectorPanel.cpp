#include "InspectorPanel.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "platform/FileSystem.h"
#include "platform/MaskSearch.h"
#include "platform/StringList.h"

int CountListedFiles(const std::string& Folder, const std::string& Masks)
{
    // The count must agree with what the list beside it shows, so it uses the list's matcher
    // (case ignored) rather than a match of the exact bytes: "X.BCN" is a snippet in both.
    TStringList masks;
    ParseFileMasks(Masks, masks);
    const std::string folder = IncludeTrailingPathDelimiter(Folder);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return 0;
    int count = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // A link to a folder is a folder in the list too.
        struct stat st {};
        if (::stat((folder + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (MatchesFileMasks(name, &masks))
            ++count;
    }
    return count;
}

std::string SnippetsFoundText(int Count) { return std::to_string(Count) + " snippet(s) found."; }

std::string SnippetItemCaption(const std::string& Path)
{
    if (!Path.empty() && Path.back() == PathDelim) {
        const std::string folder = Path.substr(0, Path.size() - 1);
        return ExtractFileName(folder);
    }
    const std::string name = ExtractFileName(Path);
    const std::string caption = ChangeFileExt(name, "");
    return caption.empty() ? name : caption;
}
