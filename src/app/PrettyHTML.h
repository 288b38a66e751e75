#pragma once

#include <string>

#include "Settings.h"

class TStrings;

// Pretty HTML: re-indents a page by its block structure, and the opposite step that takes the
// indentation out again when a page is saved.

// Every line outside script and server blocks is stripped of its own indentation and given
// depth x IndentSize blanks, the depth following a fixed list of block tags. With FixParagraphs a
// paragraph that starts while one is open is closed first; with BreakTerminators the line is
// broken after block-ending tags written in capitals. Only lines whose text changes are written
// back; when lines were broken the list is refilled as a whole. True when the text changed.
bool PrettyFormatLines(TStrings& Lines, const TPrettyHtmlOptions& Options);

// Removes the leading blanks and tabs of every line outside script and server blocks (the lines
// from the one that opens a block through the one that closes it keep theirs).
void UnindentHTMLLines(TStrings& Lines);

// [Options] UnindentOnSave of the settings file, read at every call.
bool UnindentOnSaveEnabled();

// Rewrites the file with UnindentHTMLLines, replacing it atomically; does nothing when
// UnindentOnSave is off. A file that cannot be read or written raises.
void UnindentHTMLFile(const std::string& FileName);
