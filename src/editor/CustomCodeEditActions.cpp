// The standard edit actions, bracket matching and the word at a point.
#include <algorithm>

#include "CustomCodeEdit.h"
#include "highlighterbase/TextUtils.h"

namespace {
// Opening brackets at even indexes; the partner of index I is I XOR 1.
constexpr char kBrackets[6] = {'(', ')', '[', ']', '{', '}'};

// Finds the bracket by a plain search and gives -1 for any other character. The index carries both
// the kind and the direction: ']' is 3, so it is a closing bracket (odd) and its partner is 3 XOR
// 1 = 2, '['.
int BracketIndex(char c)
{
    for (int i = 0; i < 6; ++i)
        if (kBrackets[i] == c)
            return i;
    return -1;
}
}  // namespace

// Starts from the character at the caret column, not the one before it. Only this pair is counted,
// wherever it stands in the text, so brackets of other kinds and those inside strings or comments
// get no special treatment. Without a match the caret stays put.
void TCustomCodeEdit::GotoMatchingBracket()
{
    const int x = CaretX();
    const int y = CaretY();
    const std::string line = LineText();
    if (x > static_cast<int>(line.size()))
        return;
    const int index = BracketIndex(line[static_cast<size_t>(x - 1)]);
    if (index < 0)
        return;
    const char open = kBrackets[index];
    const char close = kBrackets[index ^ 1];
    int depth = 1;
    // The depth starts at 1 for the bracket at the caret, so the search begins one column beyond
    // it. In "(a(b))" from column 1 the depth goes to 2 at column 3, 1 at column 5 and 0 at column
    // 6, where the caret lands.
    if ((index & 1) == 0) {
        for (int ly = y, lx = x + 1; ly <= FLines->Count(); ++ly, lx = 1) {
            const std::string_view text = (*FLines)[ly - 1];
            for (int i = lx; i <= static_cast<int>(text.size()); ++i) {
                const char c = text[static_cast<size_t>(i - 1)];
                if (c == open)
                    ++depth;
                else if (c == close && --depth == 0) {
                    SetCaretXY({i, ly});
                    return;
                }
            }
        }
    } else {
        for (int ly = y, lx = x - 1; ly >= 1; --ly) {
            const std::string_view text = (*FLines)[ly - 1];
            // Only the caret's line starts beside the bracket; each line above is read from its
            // last character. An empty line gives 0 and the inner loop is skipped.
            if (ly != y)
                lx = static_cast<int>(text.size());
            for (int i = lx; i >= 1; --i) {
                const char c = text[static_cast<size_t>(i - 1)];
                if (c == open)
                    ++depth;
                else if (c == close && --depth == 0) {
                    SetCaretXY({i, ly});
                    return;
                }
            }
        }
    }
}

std::string TCustomCodeEdit::WordAtPoint(const TPoint& Point) const
{
    if (Point.Y < 1 || Point.Y > FLines->Count())
        return {};
    const std::string_view line = (*FLines)[Point.Y - 1];
    const int len = static_cast<int>(line.size());
    if (Point.X < 1 || Point.X > len + 1)
        return {};
    TCharSet word;
    if (FHighlighter) {
        word = FHighlighter->IdentifierChars();
    } else {
        // Without a highlighter only the ASCII letters form a word; adding 32 gives the lower case
        // letter. Digits and the underscore end it.
        for (int c = 'A'; c <= 'Z'; ++c) {
            word.set(static_cast<size_t>(c));
            word.set(static_cast<size_t>(c + 32));
        }
    }
    int last = Point.X;
    while (last <= len && InSet(word, line[static_cast<size_t>(last - 1)]))
        ++last;
    // The point may stand just behind a word: in "ab cd" column 3 is the blank, so last stays 3
    // while first goes back to 1, and the result is "ab".
    int first = Point.X;
    while (first > 1 && InSet(word, line[static_cast<size_t>(first - 2)]))
        --first;
    if (last <= first)
        return {};
    return std::string(line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first)));
}

bool TCustomCodeEdit::ExecuteAction(TEditAction Action)
{
    switch (Action) {
    case TEditAction::eaCut:
        // A read-only editor keeps its text whichever way a change is asked for.
        if (!ReadOnly())
            CutToClipboard();
        return true;
    case TEditAction::eaCopy:
        CopyToClipboard();
        return true;
    case TEditAction::eaPaste:
        if (!ReadOnly())
            PasteFromClipboard();
        return true;
    case TEditAction::eaDelete:
        // Going through the command processor raises the command events and leaves the read-only
        // check to ExecuteCommand.
        CommandProcessor(ecDeleteChar, '\0', nullptr);
        return true;
    case TEditAction::eaUndo:
        if (!ReadOnly())
            Undo();
        return true;
    case TEditAction::eaSelectAll:
        SelectAll();
        return true;
    case TEditAction::eaOther:
    default:
        return true;
    }
}

bool TCustomCodeEdit::UpdateAction(TEditAction Action, bool& Enabled) const
{
    // Without the focus the result is false and Enabled keeps the value the caller gave it.
    if (!FHost || !FHost->Focused())
        return false;
    switch (Action) {
    case TEditAction::eaCut:
    case TEditAction::eaCopy:
        Enabled = SelAvail();
        break;
    case TEditAction::eaPaste:
        Enabled = CanPaste();
        break;
    case TEditAction::eaUndo:
        Enabled = CanUndo();
        break;
    case TEditAction::eaDelete:
    case TEditAction::eaSelectAll:
    case TEditAction::eaOther:
    default:
        Enabled = true;
        break;
    }
    return true;
}
