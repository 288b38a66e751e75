#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Colors.h"

// HTML and snippet-file routines. Upper- and lower-casing change only the ASCII letters.

// Removes every leading blank and tab.
std::string TrimLeadingBlanks(std::string_view Text);
// [Options] UpdateGenerator of the settings file, default true, read at every call.
bool UpdateGeneratorEnabled();
// The first BODY start tag of an HTML file, joined over lines without line breaks and cut after
// its first ">"; empty when the file has none. Raises EInOutError when the file cannot be read.
std::string GetBodyTag(const std::string& FileName);
// The text of the first "<TITLE>" element, joined over lines; empty when there is none or the
// file cannot be read. Only the first TitleScanBytes of the file are read: a title stands near the
// start of a page, and a page of gigabytes must cost no more to list than any other.
inline constexpr size_t TitleScanBytes = 1024 * 1024;
std::string GetTitleText(const std::string& FileName);
// The title as GetTitleText finds it in a file's text (its first TitleScanBytes).
std::string TitleOfText(std::string_view Text);
// Six upper-case hexadecimal digits RRGGBB, without "#".
std::string ColorToHtml(TColor Color);
// The inverse of ColorToHtml; a leading "#" is allowed. Raises EConvertError for text that is
// empty or not hexadecimal.
TColor HtmlToColor(std::string_view Text);
// N blanks; empty for N below 1.
std::string MakeSpaces(int N);
// The number of entries of Folder matching Mask, "." and ".." not counted.
int CountFiles(const std::string& Folder, const std::string& Mask);
// The description of a code-snippet file: what follows "<!--SNIPPET:" (case ignored) on the first
// line that has it, without "-->" and surrounding blanks. The file name when none is found.
std::string GetSnippetDescription(const std::string& FileName);
// The word around the 1-based position P: delimited by the characters < > " , * ? = blank and
// single quote, and cut before a ">".
std::string WordAtPos(std::string_view S, int P);

inline constexpr std::string_view SnippetDescriptionMarker = "<!--SNIPPET:";
