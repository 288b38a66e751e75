#pragma once

#include <optional>
#include <string>
#include <string_view>

class TStrings;

// Code snippets and the marker comments that hold a used snippet inside a page:
//
//     <!--CS:START:forms/login.bcn-->
//     ...the snippet file's lines...
//     <!--CS:END:forms/login.bcn-->
//
// One folder holds the snippets for every user of these routines (the Inspector, Use, Update code
// snippets, the recovery wizard): a marker's name is a path relative to it. Names are written with
// "/" and read with "/" or "\" (pages written on other systems use "\"). A name resolves only to
// a regular file inside that folder, so that a page can never pull another file into itself.

inline constexpr std::string_view SnippetStartMark = "<!--CS:START:";
inline constexpr std::string_view SnippetEndMark = "<!--CS:END:";
inline constexpr std::string_view SnippetFileExt = ".bcn";

// "snippets" beside the executable when that folder exists, else the executable's own folder;
// with a trailing "/".
std::string SnippetsFolder();

// The marker name of a snippet file: its path relative to Root, with "/" between folders
// ("forms/login.bcn"). Empty when the file does not lie inside Root.
std::string SnippetMarkerName(const std::string& SnippetPath, const std::string& Root = SnippetsFolder());

// The snippet file a marker name stands for, worked out by text: "\" read as "/"; a name that is
// empty, absolute, or holds a ".." or empty component resolves to nothing, and so does one whose
// file is missing or not a regular file.
std::optional<std::string> ResolveSnippetName(std::string_view Name, const std::string& Root = SnippetsFolder());

// Two marker names stand for the same snippet: the whole names are equal with ASCII case ignored
// and "\" read as "/" ("A" is not "AB").
bool SameSnippetName(std::string_view A, std::string_view B);

// The marker lines, without line ends.
std::string SnippetStartMarker(std::string_view Name);
std::string SnippetEndMarker(std::string_view Name);

// A marker block as Use puts it into a page: a line break (so that the block starts on a line of
// its own after text before the caret), the start marker, each of the snippet's lines, the end
// marker, each followed by a line break (so that text after the caret goes on below the block).
std::string BuildSnippetBlock(std::string_view Name, const TStrings& SnippetLines,
                              std::string_view LineBreak = "\r\n");

// The marker readers, over lines; markers are found without regard to case, with any text before
// or after them on their line.
//
// ListSnippetLines: the name of every start marker in order, as written (up to its "-->", blanks
// trimmed); returns their number.
int ListSnippetLines(const TStrings& Lines, TStrings& List);
// The lines inside every block named Name (whole name, as SameSnippetName), in order, without
// the marker lines; true when at least one line was found.
bool ExtractSnippetLines(const TStrings& Lines, std::string_view Name, TStrings& List);
// The number of start markers.
int CountSnippetLines(const TStrings& Lines);

// The same, over a file read as text (the hourglass shows while it is read). A file that cannot be
// read raises EInOutError.
int ListSnippets(const std::string& FileName, TStrings& List);
bool ExtractSnippet(const std::string& FileName, std::string_view Name, TStrings& List);
int CountSnippets(const std::string& FileName);
