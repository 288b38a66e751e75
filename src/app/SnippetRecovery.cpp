/*
 * Checks which snippet blocks a page offers and writes the lines of a chosen one to a file, with
 * the marker parsing left to ListSnippets and ExtractSnippet. A string from Names can be passed on
 * as Name unchanged.
 */
#include "SnippetRecovery.h"

#include "SnippetMarkers.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"

TSnippetFileCheck CheckSnippetFile(const std::string& FileName)
{
    TSnippetFileCheck check;
    if (FileName.empty() || !FileExists(FileName)) {
        check.Label = SFileNotFound;
        return check;
    }
    TStringList names;
    check.Count = ListSnippets(FileName, names);
    if (check.Count < 1) {
        check.Label = SNoSnippetsFound;
        return check;
    }
    check.Label = std::to_string(check.Count) + SSnippetsCount;
    check.Names = names.ToVector();
    return check;
}

void RecoverSnippet(const std::string& PageFile, const std::string& Name, const std::string& OutputFile,
                    TStrings& Lines)
{
    if (OutputFile.empty())
        throw EFCreateError("Cannot create file \"\". No output file was chosen.");
    // The page is read completely before the output is opened, so a failed read leaves OutputFile
    // untouched.
    ExtractSnippet(PageFile, Name, Lines);
    Lines.SaveToFile(OutputFile);
}
