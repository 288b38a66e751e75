/*
 * Runs a script of text statements against a real TCodeEdit that sits on a recording host instead
 * of a window, and reports the editor's state as text. ParseEditCmdArgs fills the options;
 * RunEditCmd loads the file, sets up host and editor, and passes the script line by line to
 * RunStatement. The helpers that turn fields into numbers, texts, flags or answers throw an
 * Exception on bad input, and the loop in RunEditCmd turns it into an "error:" line and goes on. A
 * last Dump closes the output.
 */
#include "EditCmd.h"

#include <memory>

#include "ToolText.h"
#include "editor/CodeEdit.h"
#include "editor/EditorCommands.h"
#include "platform/Clipboard.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/KeyCodes.h"
#include "platform/StringList.h"
#include "platform/SysUtils.h"
#include "support/RecordingEditHost.h"

namespace {

// Cell size in pixels, used to turn the asked columns and rows into a client size: 80 by 25 gives
// 640 by 400 before the gutter is added.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// The words are those the "mode" statement accepts, so a dumped mode can be used in a script.
const char* ModeName(TSelectionMode Mode)
{
    switch (Mode) {
    case smLine:
        return "line";
    case smColumn:
        return "column";
    default:
        return "normal";
    }
}

// The table is indexed by the enum's value: its order must follow TUndoReason, and a reason added
// after urUnindent prints "ur?" until the table and the limit are extended.
const char* ReasonName(TUndoReason Reason)
{
    static const char* const kNames[] = {"urInsert",          "urPaste",          "urDragDropInsert", "urDeleteRange",
                                         "urDelete",          "urSelectionDelete", "urDragDropDelete", "urLineBreak",
                                         "urIndent",          "urUnindent"};
    return Reason <= urUnindent ? kNames[Reason] : "ur?";
}

std::string Point(const TPoint& p) { return "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")"; }

// Appends the state in a fixed line format that the tests compare literally, so a change here
// changes their expected output. Texts are escaped, which keeps a line break or zero byte inside
// an item on one output line. Line indexes start at 0, while caret and block are printed as the
// editor counts them, from 1.
void Dump(TCodeEdit& edit, std::string& out)
{
    const TCodeEditList& lines = edit.Lines();
    out += "lines " + std::to_string(lines.Count()) + "\n";
    for (int i = 0; i < lines.Count(); ++i)
        out += "|" + EscapeToolText(lines[i]) + "\n";
    out += "caret " + std::to_string(edit.CaretX()) + " " + std::to_string(edit.CaretY()) + "\n";
    const TPoint b = edit.BlockBegin();
    const TPoint e = edit.BlockEnd();
    out += "block " + std::to_string(b.X) + " " + std::to_string(b.Y) + " " + std::to_string(e.X) + " " +
           std::to_string(e.Y) + " " + ModeName(edit.SelectionMode()) + "\n";
    out += "top " + std::to_string(edit.TopLine()) + " left " + std::to_string(edit.LeftChar()) + "\n";
    out += std::string("modified ") + (edit.Modified() ? "1" : "0") + "\n";
    auto items = [&out](const char* name, const TCodeEditUndoList& list) {
        for (int i = 0; i < list.ItemCount(); ++i) {
            const TCodeEditUndoItem& item = list.Item(i);
            out += std::string(name) + " " + ReasonName(item.Reason) + " " + ModeName(item.SelectionMode) + " " +
                   Point(item.StartPoint) + "-" + Point(item.EndPoint) + " \"" + EscapeToolText(item.Text) + "\"\n";
        }
    };
    items("undo", edit.UndoList());
    items("redo", edit.RedoList());
}

// Reads a whole 32-bit number or throws; the message becomes the statement's error line.
int Number(std::string_view field)
{
    int32_t v;
    if (!TryStrToInt(field, v))
        throw Exception("not a number: " + std::string(field));
    return v;
}

std::string Text(std::string_view field)
{
    std::string text;
    if (!UnescapeToolField(field, text))
        throw Exception("bad escape in: " + std::string(field));
    return text;
}

// The count includes the statement's own word, so Expect(f, 3) on "caret 1" reports 2 arguments.
// It has to run before f[1] and later fields are read, as nothing else checks that they exist.
void Expect(const std::vector<std::string_view>& f, size_t count)
{
    if (f.size() != count)
        throw Exception("'" + std::string(f[0]) + "' takes " + std::to_string(count - 1) + " argument(s)");
}

// Joins names separated by "+", or takes "-" for no flags. For "sfReplace+sfPrompt" the plus is at
// 9, so the first name is 0 to 8 and the next starts at 10. An empty name, as after a trailing
// plus, is reported as unknown.
TSearchFlags SearchFlags(std::string_view field)
{
    static const std::pair<const char*, TSearchFlags> kFlags[] = {
        {"sfCaseSensitive", sfCaseSensitive}, {"sfWholeWords", sfWholeWords}, {"sfBackwards", sfBackwards},
        {"sfEntireScope", sfEntireScope},     {"sfSelectedOnly", sfSelectedOnly}, {"sfReplace", sfReplace},
        {"sfReplaceAll", sfReplaceAll},       {"sfPrompt", sfPrompt},
    };
    TSearchFlags flags = 0;
    if (field == "-")
        return flags;
    size_t start = 0;
    for (;;) {
        const size_t plus = field.find('+', start);
        const std::string_view name = field.substr(start, plus == std::string_view::npos ? plus : plus - start);
        bool known = false;
        for (const auto& [text, value] : kFlags)
            if (name == text) {
                flags |= value;
                known = true;
            }
        if (!known)
            throw Exception("unknown search flag: " + std::string(name));
        if (plus == std::string_view::npos)
            return flags;
        start = plus + 1;
    }
}

TReplaceAction ReplaceAction(std::string_view field)
{
    if (field == "rpCancel")
        return rpCancel;
    if (field == "rpSkip")
        return rpSkip;
    if (field == "rpReplace")
        return rpReplace;
    if (field == "rpReplaceAll")
        return rpReplaceAll;
    throw Exception("unknown answer: " + std::string(field));
}

// What the script has set that outlives one statement.
struct TScriptState {
    // Used for each prompt until an "answer" statement changes it, so a script without one
    // replaces each match it is asked about.
    TReplaceAction Answer = rpReplace;
    void Answering(TObject*, const std::string&, const std::string&, int, int, TReplaceAction& Action)
    {
        Action = Answer;
    }
};

// One statement; throws with the message to print on failure.
void RunStatement(TCodeEdit& edit, TScriptState& state, std::string_view line, std::string& out)
{
    const std::vector<std::string_view> f = SplitToolFields(line);
    const std::string_view op = f[0];
    if (op == "dump") {
        Expect(f, 1);
        Dump(edit, out);
    } else if (op == "caret") {
        Expect(f, 3);
        edit.SetCaretXY({Number(f[1]), Number(f[2])});
    } else if (op == "block") {
        Expect(f, 5);
        // The start is set before the last two numbers are read, so "block 1 1 x 3" reports an
        // error but has already moved the block's start.
        edit.SetBlockBegin({Number(f[1]), Number(f[2])});
        edit.SetBlockEnd({Number(f[3]), Number(f[4])});
    } else if (op == "mode") {
        Expect(f, 2);
        if (f[1] == "normal")
            edit.SetSelectionMode(smNormal);
        else if (f[1] == "line")
            edit.SetSelectionMode(smLine);
        else if (f[1] == "column")
            edit.SetSelectionMode(smColumn);
        else
            throw Exception("unknown mode: " + std::string(f[1]));
    } else if (op == "insertmode") {
        Expect(f, 2);
        if (f[1] != "on" && f[1] != "off")
            throw Exception("insertmode takes on or off");
        edit.SetInsertMode(f[1] == "on");
    } else if (op == "options") {
        Expect(f, 2);
        edit.SetOptions(static_cast<TCodeEditorOptions>(Number(f[1])));
    } else if (op == "seltext") {
        Expect(f, 2);
        edit.SetSelText(Text(f[1]));
    } else if (op == "clipboard") {
        Expect(f, 2);
        ClipboardSetText(Text(f[1]));
    } else if (op == "copy" || op == "cut" || op == "paste" || op == "undo" || op == "redo") {
        Expect(f, 1);
        if (op == "copy")
            edit.CopyToClipboard();
        else if (op == "cut")
            edit.CutToClipboard();
        else if (op == "paste")
            edit.PasteFromClipboard();
        else if (op == "undo")
            edit.Undo();
        else
            edit.Redo();
    } else if (op == "answer") {
        Expect(f, 2);
        state.Answer = ReplaceAction(f[1]);
    } else if (op == "search") {
        Expect(f, 3);
        out += "found " + std::to_string(edit.SearchReplace(Text(f[1]), "", SearchFlags(f[2]))) + "\n";
    } else if (op == "replace") {
        Expect(f, 4);
        out += "found " + std::to_string(edit.SearchReplace(Text(f[1]), Text(f[2]), SearchFlags(f[3]))) + "\n";
    } else if (op == "key") {
        // A key press as the window delivers it: the key, then the character it types, if any.
        Expect(f, 3);
        // Range checks come before the narrowing casts; 70000 would otherwise turn into key 4464.
        const int vk = Number(f[1]);
        const int shift = Number(f[2]);
        if (vk < 0 || vk > 0xFFFF)
            throw Exception("not a key code: " + std::string(f[1]));
        if (shift < 0 || shift > 0xFF)
            throw Exception("not a shift state: " + std::string(f[2]));
        uint16_t key = static_cast<uint16_t>(vk);
        edit.KeyDown(key, static_cast<TShiftState>(shift));
        // Worked out from vk and not from key, so it does not depend on what KeyDown did with its
        // variable. A negative result means the key types nothing.
        const int c = KeyToChar(static_cast<uint16_t>(vk), static_cast<TShiftState>(shift));
        if (c >= 0) {
            char ch = static_cast<char>(c);
            edit.KeyPress(ch);
        }
    } else {
        // Words that are no script statement are looked up as editor command names, so the
        // commands need no branch of their own unless they take data.
        TCodeEditorCommand command;
        if (!IdentToEditorCommand(op, command))
            throw Exception("unknown statement: " + std::string(op));
        if (command == ecChar) {
            Expect(f, 2);
            const std::string c = Text(f[1]);
            // Counts bytes after unescaping, so a character that takes several bytes in UTF-8 is
            // refused.
            if (c.size() != 1)
                throw Exception("ecChar takes exactly one character");
            edit.CommandProcessor(command, c[0], nullptr);
        } else if (command == ecImeStr) {
            Expect(f, 2);
            const std::string s = Text(f[1]);
            // The command takes a pointer to non-const data; s outlives the call.
            edit.CommandProcessor(command, '\0', const_cast<char*>(s.c_str()));
        } else if (command == ecGotoXY || command == ecSelGotoXY) {
            Expect(f, 3);
            TPoint p{Number(f[1]), Number(f[2])};
            edit.CommandProcessor(command, '\0', &p);
        } else {
            Expect(f, 1);
            edit.CommandProcessor(command, '\0', nullptr);
        }
    }
}

}  // namespace

// Stops at the first bad argument with Error set; options read before it stay changed in Options.
bool ParseEditCmdArgs(const std::vector<std::string>& Args, TEditCmdOptions& Options, std::string& Error)
{
    for (size_t i = 0; i < Args.size(); ++i) {
        const std::string& a = Args[i];
        int* target = nullptr;
        if (a == "--cols")
            target = &Options.Cols;
        else if (a == "--rows")
            target = &Options.Rows;
        else if (a == "--tabwidth")
            target = &Options.TabWidth;
        else if (a == "--options")
            target = &Options.Options;
        if (target) {
            int32_t v;
            // The bound is tested first, so a last argument without a value never reads past the
            // end.
            if (i + 1 >= Args.size() || !TryStrToInt(Args[i + 1], v)) {
                Error = a + " needs a number";
                return false;
            }
            *target = v;
            ++i;
        } else if (a.size() > 1 && a[0] == '-' && a.rfind("--", 0) == 0) {
            // Only names starting with two dashes are refused as options; "-x" is taken as the
            // text file.
            Error = "unknown option " + a;
            return false;
        } else if (Options.TextFile.empty()) {
            Options.TextFile = a;
        } else {
            Error = "more than one text file given";
            return false;
        }
    }
    if (Options.TextFile.empty()) {
        Error = EditCmdUsage;
        return false;
    }
    return true;
}

// Returns 2 with Error set when the text file cannot be read, otherwise 0, whatever the statements
// did. Output is appended to and not cleared.
int RunEditCmd(const TEditCmdOptions& Options, std::string_view Script, std::string& Output, std::string& Error)
{
    TStringList text;
    try {
        text.SetText(ReadFileBytes(Options.TextFile));
    } catch (const Exception& e) {
        Error = e.Message();
        return 2;
    }
    // Declared before the editor, which holds a pointer to it, so that it is destroyed after the
    // editor.
    RecordingEditHost host;
    host.SetFocused(true);
    TCodeEdit edit(&host);
    // Sized so that the text area holds exactly the asked columns and rows; the gutter comes on top.
    host.SetClientSize(edit.PaintedGutterWidth() + 2 + Options.Cols * kCellWidth, Options.Rows * kCellHeight);
    // Comes after the client size is set, so that the editor works out its columns and rows from
    // the new size.
    edit.WindowMetricsChanged(false);
    edit.SetTabWidth(Options.TabWidth);
    edit.SetOptions(static_cast<TCodeEditorOptions>(Options.Options));
    edit.SetLines(text);

    TScriptState state;
    // The event calls back into state, which therefore has to exist for as long as statements run.
    edit.OnReplaceText = TReplaceTextEvent::Bind<&TScriptState::Answering>(&state);
    for (std::string_view line : TStrings::SplitLines(Script)) {
        if (line.empty() || line[0] == '#')
            continue;
        // The try is inside the loop, so an error ends one statement and not the script; output
        // written before it is kept.
        try {
            RunStatement(edit, state, line, Output);
        } catch (const Exception& e) {
            Output += "error: " + e.Message() + "\n";
        }
    }
    Dump(edit, Output);
    return 0;
}
