#pragma once

#include <string>
#include <vector>

class TStrings;

// The snippet recovery wizard's work without its window: what a chosen page offers, and writing
// one of its blocks back out as a snippet file.

inline constexpr const char* SFileNotFound = "File not found!";
inline constexpr const char* SNoSnippetsFound = "No code snippets found!";
inline constexpr const char* SSnippetsCount = " code snippet(s)";
inline constexpr const char* SSnippetCreated = " has been successfully created.";

// What the wizard shows for a chosen page.
struct TSnippetFileCheck {
    int Count = 0;  // start markers in the page; Next is enabled from 1
    std::string Label;  // the count line under the page's name
    std::vector<std::string> Names;  // the blocks' names, in page order
};

// Reads the page named FileName: "File not found!" when there is no such file, else its markers.
// A page that exists but cannot be read raises EInOutError.
TSnippetFileCheck CheckSnippetFile(const std::string& FileName);

// The lines of the blocks named Name in the page (ExtractSnippet) written to OutputFile as a
// snippet file (CR LF line ends, replaced atomically); Lines receives them. Raises EInOutError
// when the page cannot be read or the output cannot be written, and Exception for an empty
// output name; nothing is written then.
void RecoverSnippet(const std::string& PageFile, const std::string& Name, const std::string& OutputFile,
                    TStrings& Lines);
