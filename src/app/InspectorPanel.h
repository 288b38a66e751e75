#pragma once

#include <string>

// The rules of the Inspector's snippet page that need no window: what the snippet list's items
// are called, and how many snippets a folder holds.

// The snippet list shows these files only.
inline constexpr const char* SnippetListMask = "*.bcn";

// The number of files directly in Folder that a list filtered by Masks shows: every entry that is
// not a folder (hidden ones included) whose name passes the masks the way the list matches them,
// without case. 0 for a folder that cannot be read.
int CountListedFiles(const std::string& Folder, const std::string& Masks);

// What the snippet page says about a folder holding Count snippets.
std::string SnippetsFoundText(int Count);

// The caption of a snippet list item whose path is Path: a file's name without its extension. A
// folder (Path ends in "/") keeps its whole name, and so does a name that would be left empty.
std::string SnippetItemCaption(const std::string& Path);
