#pragma once

#include <string>
#include <vector>

class TCustomCodeEdit;

// Tag insertion: how generated text (a palette button's tags, a dialog's output, the Enter keys'
// tags) goes into a document around the current selection.
//
// The parts a button or dialog supplies may carry two markers: "|" stands where the caret goes
// (every "|" is taken out, the first one places the caret) and "<*#*>" stands for a line break.
// Text that comes from the user (the selection, a value typed into an input box) is literal: a
// script's "||" survives being wrapped in tags.
//
// Every line break of the built text is followed by the caret column - 1 blanks when the line
// below the caret is empty, so that the block lines up under the caret.

// A piece of the text: a part that may carry markers, or literal text.
struct TTagPiece {
    std::string Text;
    bool Literal = false;
};
using TTagPieces = std::vector<TTagPiece>;

// The text to insert, and where the caret goes afterwards.
struct TTagText {
    // Markers taken out, line breaks indented.
    std::string Text;
    bool HasCaretMarker = false;
    // The caret's line, counted from the insertion's first line (0), and its column (1-based).
    // With a marker: where the first marker stood. Without one: the first line, at the insertion
    // column plus the length of the text's last line (right after the text when it is one line).
    int CaretLine = 0;
    int CaretColumn = 1;
};

// The indentation column: the caret column when the line below the caret line (LineBelow) is
// empty, otherwise 0 (no indentation).
int TagIndentColumn(const std::string& LineBelow, int CaretX);

// Builds the text from its pieces for an insertion at column CaretX; line breaks get
// IndentColumn - 1 blanks after them (none below 2).
TTagText BuildTagText(const TTagPieces& Pieces, int CaretX, int IndentColumn);

// Replaces the editor's selection by Open + the selected text + Close: the selection's deletion
// and the insertion are one undoable step together, as typing over a selection is; the caret goes
// where the text says, the editor is repainted and marked modified. The clipboard is not used, so
// whatever it holds stays.
void InsertTagText(TCustomCodeEdit& Editor, const TTagPieces& Open, const TTagPieces& Close);
