// Undo and redo over long random sequences of editing commands, selections, clipboard operations
// and replacements: undoing everything gives back the original text, redoing everything the final
// text, and any undo of a few steps followed by as many redos comes back to where it was.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "editor/CodeEdit.h"
#include "editor/EditorCommands.h"
#include "platform/Clipboard.h"
#include "platform/Exception.h"
#include "support/InProcessClipboard.h"
#include "support/RecordingEditHost.h"

namespace {

// The kind decides which fields of a TOp count; the others keep their defaults. A new kind needs a
// case in Describe and in RunSequence, and a share of the roll in TGenerator::Op before it is ever
// drawn.
enum class TOpKind {
    Command,     // a command through the command processor (Cmd, Ch, Text for ecImeStr, A for goto)
    Caret,       // CaretXY := A
    Select,      // SelectionMode := Mode, selection A..B with the caret at B
    Block,       // SelectionMode := Mode, BlockBegin := A, BlockEnd := B (the caret stays)
    SelText,     // SelText := Text
    Copy,
    Cut,
    Paste,
    PlainClip,   // Text on the clipboard as plain text
    Replace,     // SearchReplace(Text, Text2, Flags), prompts answered from Answers in turn
    UndoRedo,    // Count undos then as many redos: the text must come back
};

// One step as plain data, with no reference to an editor. That is what allows a sequence to be
// copied, replayed on a fresh editor, shortened by Minimize and printed by Describe.
struct TOp {
    // TGenerator::Op relies on this default: its command branches set Cmd and leave Kind alone.
    TOpKind Kind = TOpKind::Command;
    TCodeEditorCommand Cmd = ecNone;
    char Ch = 0;
    std::string Text, Text2;
    TPoint A, B;
    TSelectionMode Mode = smNormal;
    TSearchFlags Flags = 0;
    std::vector<TReplaceAction> Answers;
    int Count = 0;
};

// The backslash itself is doubled, so that a typed backslash followed by an n cannot be mistaken
// for a line feed in a report. Bytes without a case here go out unchanged.
std::string Escaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

const char* ModeName(TSelectionMode m) { return m == smLine ? "line" : m == smColumn ? "column" : "normal"; }

std::string Describe(const TOp& op)
{
    std::ostringstream s;
    auto pt = [](TPoint p) { return std::to_string(p.X) + " " + std::to_string(p.Y); };
    switch (op.Kind) {
    case TOpKind::Command: {
        std::string name;
        // A command without an identifier is printed as its number, so the step can still be
        // recognised.
        if (!EditorCommandToIdent(op.Cmd, name))
            name = std::to_string(op.Cmd);
        s << name;
        if (op.Cmd == ecChar)
            s << " '" << Escaped(std::string(1, op.Ch)) << "'";
        else if (op.Cmd == ecImeStr)
            s << " \"" << Escaped(op.Text) << "\"";
        else if (op.Cmd == ecGotoXY || op.Cmd == ecSelGotoXY)
            s << " " << pt(op.A);
        break;
    }
    case TOpKind::Caret:
        s << "caret " << pt(op.A);
        break;
    case TOpKind::Select:
        s << "select " << ModeName(op.Mode) << " " << pt(op.A) << " " << pt(op.B);
        break;
    case TOpKind::Block:
        s << "block " << ModeName(op.Mode) << " " << pt(op.A) << " " << pt(op.B);
        break;
    case TOpKind::SelText:
        s << "seltext \"" << Escaped(op.Text) << "\"";
        break;
    case TOpKind::Copy:
        s << "copy";
        break;
    case TOpKind::Cut:
        s << "cut";
        break;
    case TOpKind::Paste:
        s << "paste";
        break;
    case TOpKind::PlainClip:
        s << "clipboard \"" << Escaped(op.Text) << "\"";
        break;
    case TOpKind::Replace:
        // Flags and answers are printed as raw integers, since a combination of flags has no
        // single name.
        s << "replace \"" << Escaped(op.Text) << "\" \"" << Escaped(op.Text2) << "\" flags " << int(op.Flags)
          << " answers";
        for (TReplaceAction a : op.Answers)
            s << " " << int(a);
        break;
    case TOpKind::UndoRedo:
        s << "undo/redo " << op.Count;
        break;
    }
    return s.str();
}

// Line ends go between lines and not after the last: "a" and "b" give "a\r\nb". An empty list and
// a list holding one empty line both give an empty string, so comparisons made through this
// function treat them as equal.
std::string Joined(const TStrings& lines)
{
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

// Stands in for the user at the replace prompts; RunSequence refills it before each replacement.
struct TAnswers : TObject {
    std::vector<TReplaceAction> Answers;
    size_t Next = 0;
    void Answer(TObject*, const std::string&, const std::string&, int, int, TReplaceAction& Action)
    {
        // The answers are used in turn and start again at the end, so two answers serve prompts as
        // 0, 1, 0, 1 and a replacement with many matches never runs out. An empty list is handled
        // first, because the modulo would otherwise divide by zero.
        Action = Answers.empty() ? rpReplace : Answers[Next++ % Answers.size()];
    }
};

// Runs one sequence; an empty result means every invariant held, otherwise it says which failed.
std::string RunSequence(TCodeEditorOptions options, const std::vector<std::string>& original,
                        const std::vector<TOp>& ops)
{
    // Clipboard, host and editor are new for every run, so the result depends on the arguments
    // alone; Minimize needs that to compare one run with the next. The clipboard comes first and
    // therefore outlives the editor.
    InProcessClipboard clipboard;

    RecordingEditHost host;
    host.SetFocused(true);
    TCodeEdit edit(&host);
    edit.SetOptions(options);
    // Far above what a sequence produces, because undoing everything can reach the original text
    // only while the whole history is kept.
    edit.SetMaxUndo(1000000);
    TStringList text;
    for (const std::string& l : original)
        text.Add(l);
    edit.SetLines(text);
    // Read back from the editor and not joined from `original`, so that any change made while
    // loading is on both sides of the later comparison.
    const std::string originalText = Joined(edit.Lines());

    TAnswers answers;
    edit.OnReplaceText = TReplaceTextEvent::Bind<&TAnswers::Answer>(&answers);

    // Returns the number of calls made. The limit ends the loop even if an undo makes no progress
    // and CanUndo stays true, so such a case becomes a failed check and not a hang.
    auto undoAll = [&edit](int limit) {
        int n = 0;
        while (edit.CanUndo() && n < limit) {
            edit.Undo();
            ++n;
        }
        return n;
    };
    auto redoAll = [&edit](int limit) {
        int n = 0;
        while (edit.CanRedo() && n < limit) {
            edit.Redo();
            ++n;
        }
        return n;
    };

    // Declared outside the try block so that the handler can name the step. After the loop it
    // equals ops.size(), which is the number reported if the final undo or redo raises.
    size_t step = 0;
    try {
        for (; step < ops.size(); ++step) {
            const TOp& op = ops[step];
            switch (op.Kind) {
            case TOpKind::Command:
                // The last argument carries a zero-terminated string for this command and a
                // pointer to a point for the two goto commands. Word(), which supplies the string,
                // never produces a zero byte that would cut it short.
                if (op.Cmd == ecImeStr)
                    edit.CommandProcessor(op.Cmd, '\0', const_cast<char*>(op.Text.c_str()));
                else if (op.Cmd == ecGotoXY || op.Cmd == ecSelGotoXY) {
                    // A copy, because the operations are const here and the command takes a
                    // pointer to non-const data.
                    TPoint p = op.A;
                    edit.CommandProcessor(op.Cmd, '\0', &p);
                } else
                    edit.CommandProcessor(op.Cmd, op.Ch, nullptr);
                break;
            case TOpKind::Caret:
                edit.SetCaretXY(op.A);
                break;
            case TOpKind::Select:
                edit.SetSelectionMode(op.Mode);
                edit.SetCaretAndSelection(op.B, op.A, op.B);
                break;
            case TOpKind::Block:
                edit.SetSelectionMode(op.Mode);
                edit.SetBlockBegin(op.A);
                edit.SetBlockEnd(op.B);
                break;
            case TOpKind::SelText:
                edit.SetSelText(op.Text);
                break;
            case TOpKind::Copy:
                edit.CopyToClipboard();
                break;
            case TOpKind::Cut:
                edit.CutToClipboard();
                break;
            case TOpKind::Paste:
                edit.PasteFromClipboard();
                break;
            case TOpKind::PlainClip:
                ClipboardSetText(op.Text);
                break;
            case TOpKind::Replace:
                answers.Answers = op.Answers;
                // Each replacement begins with its own first answer, so dropping an earlier one
                // while minimizing does not shift the answers of those that follow.
                answers.Next = 0;
                edit.SearchReplace(op.Text, op.Text2, op.Flags);
                break;
            case TOpKind::UndoRedo: {
                const std::string before = Joined(edit.Lines());
                // May be less than Count when the history is short: with Count 6 and two undos
                // possible, two are made and two are redone.
                const int undone = undoAll(op.Count);
                redoAll(undone);
                // The generator makes no other step that undoes, so the redo list is empty before
                // this one and has to be empty again after it.
                if (edit.CanRedo())
                    return "step " + std::to_string(step) + ": " + std::to_string(undone) +
                           " undos and as many redos leave items on the redo list";
                const std::string after = Joined(edit.Lines());
                if (after != before)
                    return "step " + std::to_string(step) + ": " + std::to_string(undone) +
                           " undos and as many redos change the text\n  before: \"" + Escaped(before) +
                           "\"\n  after:  \"" + Escaped(after) + "\"";
                break;
            }
            }
        }
        // Taken before the undo below, as the text that redoing everything must bring back.
        const std::string finalText = Joined(edit.Lines());
        // Each item is undone by at most one call, so the item count bounds the calls.
        const int items = edit.UndoList().ItemCount();
        undoAll(items + 1);
        if (edit.CanUndo())
            return "undo of everything leaves items on the undo list";
        const std::string undone = Joined(edit.Lines());
        if (undone != originalText)
            return "undo of everything\n  want: \"" + Escaped(originalText) + "\"\n  got:  \"" + Escaped(undone) +
                   "\"\n  final text was: \"" + Escaped(finalText) + "\"";
        // The count is read after everything has been undone, when the redo list holds the whole
        // history.
        redoAll(edit.RedoList().ItemCount() + 1);
        if (edit.CanRedo())
            return "redo of everything leaves items on the redo list";
        const std::string redone = Joined(edit.Lines());
        if (redone != finalText)
            return "redo of everything\n  want: \"" + Escaped(finalText) + "\"\n  got:  \"" + Escaped(redone) + "\"";
    } catch (const Exception& e) {
        // An exception counts as a failure like a wrong text, so such a sequence is minimized in
        // the same way.
        return "step " + std::to_string(step) + " raised: " + e.Message();
    }
    return {};
}

// Texts whose lines carry no trailing blanks or control characters: the commands right-trim the
// lines they change, so trailing blanks are not part of what undo promises to give back.
class TGenerator {
public:
    // The seed fixes all later draws, provided they are made in the same order: one draw more or
    // less changes everything after it. The engine's output is set by the C++ standard but that of
    // uniform_int_distribution is not, so another standard library may give other sequences for
    // the same seed.
    explicit TGenerator(unsigned seed) : FRandom(seed) {}

    // Both ends are included, and lo must not exceed hi.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(FRandom); }
    // Int gives 1 to 100, so 0 percent never succeeds and 100 always does.
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    // The vector must not be empty, since the range would then be 0 to -1. An entry listed twice
    // is twice as likely. The result refers into the vector, so when a temporary is passed it must
    // be used or copied within the same expression.
    template <typename T>
    const T& Pick(const std::vector<T>& v) { return v[static_cast<size_t>(Int(0, static_cast<int>(v.size()) - 1))]; }

    char Char()
    {
        static const std::string kChars = "abcxyz_019 .,;(){}[]<>=\"";
        return kChars[static_cast<size_t>(Int(0, static_cast<int>(kChars.size()) - 1))];
    }

    std::string Word(int maxLength)
    {
        std::string s;
        const int n = Int(1, maxLength);
        for (int i = 0; i < n; ++i)
            s += Char();
        return s;
    }

    std::string Line()
    {
        if (Chance(15))
            return "";
        // Three of the seven entries are 0, so a little under half of these lines start without an
        // indent.
        std::string s(static_cast<size_t>(Pick(std::vector<int>{0, 0, 0, 2, 4, 8, 9})), ' ');
        const int n = Int(1, 14);
        for (int i = 0; i < n; ++i)
            s += Char();
        // Char() can give a space, so the end has to be trimmed, and a line of nothing but spaces
        // becomes empty. The cast matters where char is signed: a byte above 127 would be negative
        // there and be trimmed as well.
        while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
            s.pop_back();
        return s;
    }

    std::vector<std::string> Text()
    {
        std::vector<std::string> lines;
        // Zero lines are possible, so some sequences start with an empty editor.
        const int n = Int(0, 8);
        for (int i = 0; i < n; ++i)
            lines.push_back(Line());
        return lines;
    }

    // Text with line ends of every kind, for the selected-text setter and the clipboard; now and
    // then with a zero byte, which copy and paste inside the editor carry like any other.
    std::string MultiLineText()
    {
        // An empty start lets the text begin with a line end. With no breaks drawn either, the
        // result can be empty, which makes a SelText step replace the selection with nothing.
        std::string s = Chance(30) ? std::string() : Word(5);
        if (Chance(10))
            s.insert(static_cast<size_t>(Int(0, static_cast<int>(s.size()))), 1, '\0');
        const int breaks = Int(0, 2);
        for (int i = 0; i < breaks; ++i) {
            // The pair is listed twice and so makes up half of the line ends. When no word follows
            // a break, the next one joins it directly, and "\r" then "\n" reads as a single
            // "\r\n".
            s += Pick(std::vector<std::string>{"\r\n", "\r\n", "\n", "\r"});
            if (Chance(70))
                s += Word(6);
        }
        return s;
    }

    // Now and then a coordinate from the ends of the integer range, which every setter clamps.
    int Coordinate(int hi) { return Chance(3) ? Pick(std::vector<int>{INT_MIN, -1, INT_MAX}) : Int(0, hi); }
    // Up to 16 across and 10 down, against lines of at most 9 + 14 = 23 characters and at most 8
    // lines at the start, puts points both inside the text and beyond it. Braces are evaluated
    // left to right, so X is drawn before Y under every compiler and a seed keeps its meaning.
    TPoint Point() { return {Coordinate(16), Coordinate(10)}; }

    TOp Op()
    {
        static const std::vector<TCodeEditorCommand> kMoves{
            ecLeft,        ecRight,          ecUp,           ecDown,          ecWordLeft,     ecWordRight,
            ecLineStart,   ecLineEnd,        ecPageUp,       ecPageDown,      ecPageLeft,     ecPageRight,
            ecPageTop,     ecPageBottom,     ecEditorTop,    ecEditorBottom,  ecSelLeft,      ecSelRight,
            ecSelUp,       ecSelDown,        ecSelWordLeft,  ecSelWordRight,  ecSelLineStart, ecSelLineEnd,
            ecSelPageUp,   ecSelPageDown,    ecSelEditorTop, ecSelEditorBottom, ecSelectAll,  ecScrollUp,
            ecScrollDown,  ecScrollLeft,     ecScrollRight,  ecMatchBracket,  ecNormalSelect, ecColumnSelect,
            ecLineSelect,  ecToggleMode,     ecShiftTab};
        static const std::vector<TCodeEditorCommand> kEdits{
            ecDeleteLastChar, ecDeleteChar, ecDeleteWord, ecDeleteLastWord, ecDeleteBOL,   ecDeleteEOL,
            ecDeleteLine,     ecLineBreak,  ecInsertLine, ecTab,            ecBlockIndent, ecBlockUnindent};
        // smNormal is listed twice, so half of the selections are normal ones.
        static const std::vector<TSelectionMode> kModes{smNormal, smNormal, smLine, smColumn};
        TOp op;
        // One roll picks the branch, and each bound is the upper end of its share: 12 in 100 are
        // moves, 30 - 12 = 18 typed characters, 56 - 34 = 22 edits, and the last 3 undo and redo.
        // Moving one bound also changes the share of the branch after it.
        const int roll = Int(1, 100);
        if (roll <= 12) {
            op.Cmd = Pick(kMoves);
        } else if (roll <= 30) {
            op.Cmd = ecChar;
            op.Ch = Char();
        } else if (roll <= 34) {
            op.Cmd = ecImeStr;
            op.Text = Word(3);
        } else if (roll <= 56) {
            op.Cmd = Pick(kEdits);
        } else if (roll <= 58) {
            op.Cmd = Chance(50) ? ecGotoXY : ecSelGotoXY;
            op.A = Point();
        } else if (roll <= 66) {
            op.Kind = TOpKind::Caret;
            op.A = Point();
        } else if (roll <= 76) {
            op.Kind = Chance(80) ? TOpKind::Select : TOpKind::Block;
            op.Mode = Pick(kModes);
            op.A = Point();
            op.B = Point();
        } else if (roll <= 80) {
            op.Kind = TOpKind::SelText;
            op.Text = MultiLineText();
        } else if (roll <= 83) {
            op.Kind = TOpKind::Copy;
        } else if (roll <= 86) {
            op.Kind = TOpKind::Cut;
        } else if (roll <= 91) {
            op.Kind = TOpKind::Paste;
        } else if (roll <= 93) {
            op.Kind = TOpKind::PlainClip;
            op.Text = MultiLineText();
            // Makes sure that the step puts at least one character on the clipboard.
            if (op.Text.empty())
                op.Text = "q";
        } else if (roll <= 97) {
            op.Kind = TOpKind::Replace;
            // Never empty, and only one or two characters long, so that a match in these short
            // texts is likely.
            op.Text = Chance(50) ? std::string(1, Pick(std::vector<char>{'a', 'b', 'x', ' ', '(', '_'}))
                                 : Word(2);
            // One time in five the replacement is empty and matches are deleted.
            op.Text2 = Chance(20) ? std::string() : Word(4);
            static const std::vector<TSearchFlags> kFlags{sfCaseSensitive, sfWholeWords,  sfBackwards,
                                                          sfEntireScope,   sfSelectedOnly, sfPrompt};
            // Exactly one of the two replace flags is set; each of the other six then joins with a
            // chance of 30 percent, independently, so contradictory or unusual combinations occur
            // too.
            op.Flags = Chance(40) ? sfReplaceAll : sfReplace;
            for (TSearchFlags f : kFlags)
                if (Chance(30))
                    op.Flags |= f;
            // One to four answers with the values 1 to 3. rpCancel, when added, comes last, so the
            // earlier answers are used before the replacement is broken off.
            const int n = Int(1, 4);
            for (int i = 0; i < n; ++i)
                op.Answers.push_back(static_cast<TReplaceAction>(Int(1, 3)));
            if (Chance(20))
                op.Answers.push_back(rpCancel);
        } else {
            op.Kind = TOpKind::UndoRedo;
            op.Count = Int(1, 6);
        }
        return op;
    }

private:
    std::mt19937 FRandom;
};

// The shortest sequence found by dropping operations (and then lines of the text) one at a time
// while the run still fails.
void Minimize(TCodeEditorOptions options, std::vector<std::string>& text, std::vector<TOp>& ops)
{
    // Expects a sequence that already fails, and each accepted removal keeps it failing, though
    // perhaps with another message. Passes repeat until one removes nothing, because dropping one
    // item can make another dispensable. Two items that can only go together stay.
    bool shrunk = true;
    while (shrunk) {
        shrunk = false;
        // Going from the back keeps the index valid after a removal, since only items already
        // tried have moved. The test comes before the decrement, so the unsigned index never wraps
        // inside the body and an empty list is skipped.
        for (size_t i = ops.size(); i-- > 0;) {
            std::vector<TOp> fewer = ops;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            if (!RunSequence(options, text, fewer).empty()) {
                ops = std::move(fewer);
                shrunk = true;
            }
        }
        // Lines are tried after the operations, against the list already shortened, which makes
        // each replay cheaper.
        for (size_t i = text.size(); i-- > 0;) {
            std::vector<std::string> fewer = text;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            if (!RunSequence(options, fewer, ops).empty()) {
                text = std::move(fewer);
                shrunk = true;
            }
        }
    }
}

// Used for both the full and the shortened sequence. The seed and options it prints are the two
// inputs that RunSeeds needs to build the full one again.
std::string Report(unsigned seed, TCodeEditorOptions options, const std::vector<std::string>& text,
                   const std::vector<TOp>& ops, const std::string& failure)
{
    std::ostringstream s;
    s << "seed " << seed << ", options " << options << ": " << failure << "\ntext (" << text.size() << " lines):\n";
    for (const std::string& l : text)
        s << "  |" << Escaped(l) << "\n";
    s << "commands:\n";
    for (const TOp& op : ops)
        s << "  " << Describe(op) << "\n";
    return s.str();
}

void RunSeeds(TCodeEditorOptions options, int sequences, int length)
{
    for (unsigned seed = 1; seed <= static_cast<unsigned>(sequences); ++seed) {
        // Adding the options gives each option set its own sequences: seed 2 starts the generator
        // at 2 * 7919 = 15838 plus the options value. Reports name the plain seed, not this sum.
        TGenerator gen(seed * 7919u + options);
        // Drawn before the operations from the same stream, so swapping the two would change what
        // every seed stands for.
        std::vector<std::string> text = gen.Text();
        std::vector<TOp> ops;
        for (int i = 0; i < length; ++i)
            ops.push_back(gen.Op());
        const std::string failure = RunSequence(options, text, ops);
        if (failure.empty())
            continue;
        // Minimize works in place, so it gets copies and the report can still show the full
        // sequence.
        std::vector<std::string> smallText = text;
        std::vector<TOp> smallOps = ops;
        Minimize(options, smallText, smallOps);
        // The shortened sequence is run once more for its own message, as its step numbers and
        // texts differ from those of the first failure.
        ADD_FAILURE() << Report(seed, options, text, ops, failure) << "smallest failing sequence:\n"
                      << Report(seed, options, smallText, smallOps, RunSequence(options, smallText, smallOps));
        return;  // one report per option set is enough to work from
    }
}

// When nothing fails, each test runs 80 * 120 = 9600 operations.
constexpr int kSequences = 80;
constexpr int kLength = 120;

}  // namespace

TEST(UndoRedoRandom, DefaultOptions) { RunSeeds(CODE_EDIT_DEFAULT_OPTIONS, kSequences, kLength); }

TEST(UndoRedoRandom, WithoutScrollPastEndOfLine)
{
    // Clears this one option and keeps the other defaults, so a failure here that the default run
    // lacks points to caret positions past the end of a line.
    RunSeeds(CODE_EDIT_DEFAULT_OPTIONS & ~eoScrollPastEol, kSequences, kLength);
}

TEST(UndoRedoRandom, WithoutAutoIndentOrSmartTabs)
{
    // Both options are cleared together, so line breaks and tabs run without them.
    RunSeeds(CODE_EDIT_DEFAULT_OPTIONS & ~(eoAutoIndent | eoSmartTabs), kSequences, kLength);
}
