#include "TagInsertion.h"

#include "SnipUtil.h"
#include "editor/CustomCodeEdit.h"

namespace {

constexpr char CaretMarker = '|';
constexpr std::string_view LineBreakMarker = "<*#*>";
constexpr std::string_view LineBreak = "\r\n";

// The pieces joined, with a flag per character telling whether it came from a part (and so may be
// a marker).
struct TMarkedText {
    std::string Text;
    std::vector<bool> FromPart;

    bool IsPartText(size_t Pos, std::string_view What) const
    {
        if (Text.compare(Pos, What.size(), What) != 0)
            return false;
        for (size_t i = Pos; i < Pos + What.size(); ++i)
            if (!FromPart[i])
                return false;
        return true;
    }
};

TMarkedText Join(const TTagPieces& Pieces)
{
    TMarkedText joined;
    for (const TTagPiece& piece : Pieces) {
        joined.Text += piece.Text;
        joined.FromPart.insert(joined.FromPart.end(), piece.Text.size(), !piece.Literal);
    }
    return joined;
}

// Where the text's last line starts: after its last line break, 0 when it has none.
size_t LastLineStart(const std::string& Text, size_t End)
{
    if (End < LineBreak.size())
        return 0;
    const size_t pos = Text.rfind(LineBreak, End - LineBreak.size());
    return pos == std::string::npos ? 0 : pos + LineBreak.size();
}

int CountLineBreaks(const std::string& Text, size_t End)
{
    int count = 0;
    for (size_t pos = Text.find(LineBreak); pos != std::string::npos && pos + LineBreak.size() <= End;
         pos = Text.find(LineBreak, pos + LineBreak.size()))
        ++count;
    return count;
}

}  // namespace

int TagIndentColumn(const std::string& LineBelow, int CaretX) { return LineBelow.empty() ? CaretX : 0; }

TTagText BuildTagText(const TTagPieces& Pieces, int CaretX, int IndentColumn)
{
    const TMarkedText joined = Join(Pieces);
    const std::string indent = MakeSpaces(IndentColumn - 1);

    TTagText result;
    size_t marker = std::string::npos;
    const std::string& s = joined.Text;
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, LineBreak.size(), LineBreak) == 0) {
            result.Text += LineBreak;
            result.Text += indent;
            i += LineBreak.size();
        } else if (joined.IsPartText(i, LineBreakMarker)) {
            result.Text += LineBreak;
            result.Text += indent;
            i += LineBreakMarker.size();
        } else if (s[i] == CaretMarker && joined.FromPart[i]) {
            if (marker == std::string::npos)
                marker = result.Text.size();
            ++i;
        } else {
            result.Text += s[i];
            ++i;
        }
    }

    if (marker != std::string::npos) {
        // The caret goes where the marker stood: the first line continues the caret's line, every
        // later one starts at column 1 (its indentation counted).
        result.HasCaretMarker = true;
        result.CaretLine = CountLineBreaks(result.Text, marker);
        if (result.CaretLine == 0)
            result.CaretColumn = CaretX + static_cast<int>(marker);
        else
            result.CaretColumn = static_cast<int>(marker - LastLineStart(result.Text, marker)) + 1;
    } else {
        result.CaretLine = 0;
        result.CaretColumn =
            CaretX + static_cast<int>(result.Text.size() - LastLineStart(result.Text, result.Text.size()));
    }
    return result;
}

void InsertTagText(TCustomCodeEdit& Editor, const TTagPieces& Open, const TTagPieces& Close)
{
    // The paint lock is held for the whole insertion, so that the editor repaints and reports once.
    TPaintLockGuard lock(Editor);
    TTagPieces pieces = Open;
    pieces.push_back({Editor.SelText(), true});
    pieces.insert(pieces.end(), Close.begin(), Close.end());

    // The selection goes first, so that the caret and the line below it are known, and its removal
    // is recorded as the deletion that the insertion below replaces: one Undo takes back both.
    const bool replacing = Editor.SelAvail();
    if (replacing) {
        Editor.RecordSelectionDeletion(urSelectionDelete);
        Editor.OrderBlockPoints();
        TUndoLockGuard undoLock(Editor);
        Editor.ReplaceSelection("");
    }

    const int caretX = Editor.CaretX();
    const int caretY = Editor.CaretY();
    // The line below the caret's line; past the last line it reads as empty.
    const int indent = TagIndentColumn(std::string(Editor.Lines().Get(caretY)), caretX);
    const TTagText text = BuildTagText(pieces, caretX, indent);

    // After a recorded deletion the insertion is recorded too, even when it is empty: the deletion
    // must not pair with whatever change comes next.
    if (!text.Text.empty() || replacing)
        Editor.SetSelText(text.Text);
    Editor.SetCaretXY({text.CaretColumn, caretY + text.CaretLine});
    Editor.EnsureCaretVisible();
    Editor.Invalidate();
    Editor.SetModified(true);
}
