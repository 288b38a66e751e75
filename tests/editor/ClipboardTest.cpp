// Copy, cut and paste through the clipboard, with the private block that keeps the selection mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestEditor.h"
#include "editor/CodeEdit.h"
#include "editor/EditorCommands.h"
#include "platform/Clipboard.h"
#include "platform/Exception.h"
#include "support/InProcessClipboard.h"
#include "support/RecordingEditHost.h"

namespace {

using Editor = TTestEditor<TCodeEdit>;

// Every test works on a clipboard of its own.
class Clipboard : public testing::Test {
protected:
    // The name of the private format, as a copy writes it.
    std::string BlockFormat()
    {
        Editor e({"ab"});
        e.Select({1, 1}, {2, 1});
        e.Edit.CopyToClipboard();
        return Clip.GetAll().at(1).first;
    }

    InProcessClipboard Clip;
};

// A clipboard that refuses everything put on it.
class TRefusingClipboard : public TMemoryClipboard {
public:
    void SetData(const TFormats&) override { throw Exception("refused"); }
};

// The length field that ends a private block: 4 bytes, least significant first.
std::string LengthField(uint32_t n)
{
    std::string field;
    for (int i = 0; i < 4; ++i)
        field += static_cast<char>((n >> (8 * i)) & 0xFF);
    return field;
}

std::vector<std::string> Items(const TCodeEditUndoList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.ItemCount(); ++i) {
        const TCodeEditUndoItem& it = list.Item(i);
        out.push_back(std::to_string(it.Reason) + " " + std::to_string(it.SelectionMode) + " (" +
                      std::to_string(it.StartPoint.X) + "," + std::to_string(it.StartPoint.Y) + ")-(" +
                      std::to_string(it.EndPoint.X) + "," + std::to_string(it.EndPoint.Y) + ") \"" +
                      Escaped(it.Text) + "\"");
    }
    return out;
}

}  // namespace

TEST_F(Clipboard, CopyPutsPlainTextFirstThenThePrivateBlock)
{
    Editor e({"abcd", "ef", "ghij"});
    Clip.SetData({{CF_TEXT_FORMAT, "before"}});
    e.Edit.CopyToClipboard();  // nothing selected: the clipboard keeps what it held
    EXPECT_EQ(Clip.GetAll(), (IClipboard::TFormats{{CF_TEXT_FORMAT, "before"}}));

    struct Case {
        TSelectionMode mode;
        TPoint from, to;
        std::string text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {smNormal, {2, 1}, {2, 3}, "bcd\r\nef\r\ng"},
             {smLine, {2, 1}, {1, 2}, "abcd\r\nef\r\n"},
             // Short rows of a column block are padded with blanks.
             {smColumn, {2, 1}, {4, 3}, "bc\r\nf \r\nhi"},
         }) {
        e.Select(c.from, c.to, c.mode);
        e.Edit.CopyToClipboard();
        const IClipboard::TFormats all = Clip.GetAll();
        ASSERT_EQ(all.size(), 2u) << c.mode;
        EXPECT_EQ(all[0], (std::pair<std::string, std::string>{CF_TEXT_FORMAT, c.text})) << c.mode;
        EXPECT_EQ(all[1].second, std::string(1, static_cast<char>(c.mode)) + c.text + '\0' +
                                     LengthField(static_cast<uint32_t>(c.text.size())))
            << c.mode;
        EXPECT_EQ(e.Text(), (std::vector<std::string>{"abcd", "ef", "ghij"}));
        EXPECT_FALSE(e.Edit.CanUndo());
    }
}

TEST_F(Clipboard, ABlockComesBackInItsMode)
{
    struct Case {
        const char* name;
        TSelectionMode mode;
        TPoint from, to;
        std::vector<std::string> target;
        TPoint caret;  // where the block goes, nothing selected
        std::vector<std::string> want;
        TPoint wantCaret;
        std::vector<std::string> items;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"a column block arrives as a column block", smColumn, {2, 1}, {4, 2}, {"12345", "12345", "1"}, {3, 1},
              {"12bc345", "12fg345", "1"}, {3, 3}, {"1 2 (3,1)-(5,2) \"\""}},
             // With no selection, the caret goes to the block's left column on the line below it.
             {"a column block at column 5 of a short line pads it", smColumn, {2, 1}, {4, 2}, {"12", "12", "x"},
              {5, 1}, {"12  bc", "12  fg", "x"}, {5, 3}, {"1 2 (5,1)-(7,2) \"\""}},
             // The end column of a line block is the window's column count (VC here).
             {"a line block goes in as whole lines", smLine, {1, 2}, {2, 2}, {"x", "y"}, {1, 2},
              {"x", "efgh", "y"}, {1, 3}, {"1 1 (1,2)-(VC,2) \"\""}},
             {"a normal block", smNormal, {3, 1}, {2, 2}, {"xy"}, {2, 1}, {"xcd", "ey"}, {2, 2},
              {"1 0 (2,1)-(2,2) \"\""}},
         }) {
        Editor source({"abcd", "efgh", "ijkl"});
        source.Select(c.from, c.to, c.mode);
        source.Edit.CopyToClipboard();
        Editor e(c.target);
        e.Edit.SetCaretXY(c.caret);
        e.Edit.PasteFromClipboard();
        EXPECT_EQ(e.Text(), c.want) << c.name;
        EXPECT_EQ(e.Edit.CaretXY(), c.wantCaret) << c.name;
        std::vector<std::string> items = c.items;
        for (std::string& item : items)
            if (const size_t vc = item.find("VC"); vc != std::string::npos)
                item.replace(vc, 2, std::to_string(e.Edit.VisibleColumns()));
        EXPECT_EQ(Items(e.Edit.UndoList()), items) << c.name;
        e.Edit.Undo();
        EXPECT_EQ(e.Text(), c.target) << c.name << ": undone in one step";
        EXPECT_FALSE(e.Edit.CanUndo()) << c.name;
    }
}

// With no undo kept, the lines a column block appends below the text have no undo item to be
// noted in: the block goes in all the same.
TEST_F(Clipboard, AColumnBlockAppendsLinesWithNoUndoKept)
{
    Editor source({"abcd", "efgh"});
    source.Select({2, 1}, {4, 2}, smColumn);
    source.Edit.CopyToClipboard();
    Editor e({"12"});
    e.Edit.SetMaxUndo(0);
    e.Edit.SetCaretXY({2, 1});
    e.Edit.PasteFromClipboard();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"1bc2", " fg"}));
    EXPECT_FALSE(e.Edit.CanUndo());
}

TEST_F(Clipboard, PlainTextIsPastedAsNormalTextInAnyMode)
{
    Editor e({"abcd", "efgh"});
    e.Edit.SetSelectionMode(smColumn);
    e.Edit.SetCaretXY({2, 1});
    ClipboardSetText("X\r\nY");
    e.Edit.PasteFromClipboard();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"aX", "Ybcd", "efgh"}));
    EXPECT_EQ(Items(e.Edit.UndoList()), std::vector<std::string>{"1 0 (2,1)-(2,2) \"\""});
}

TEST_F(Clipboard, PasteOverASelectionIsUndoneInOneStep)
{
    struct Case {
        TSelectionMode mode;
        TPoint from, to;
        std::vector<std::string> want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {smNormal, {2, 1}, {3, 2}, {"aXY", "Zgh"}},
             {smLine, {2, 1}, {3, 1}, {"XY", "Zefgh"}},
             {smColumn, {2, 1}, {4, 2}, {"ad", "eXY", "Zh"}},
         }) {
        Editor e({"abcd", "efgh"});
        e.Select(c.from, c.to, c.mode);
        ClipboardSetText("XY\r\nZ");
        e.Edit.PasteFromClipboard();
        EXPECT_EQ(e.Text(), c.want) << c.mode;
        ASSERT_EQ(e.Edit.UndoList().ItemCount(), 2) << c.mode;
        EXPECT_EQ(e.Edit.UndoList().Item(0).Reason, urSelectionDelete);
        EXPECT_EQ(e.Edit.UndoList().Item(1).Reason, urPaste);
        e.Edit.Undo();
        EXPECT_EQ(e.Text(), (std::vector<std::string>{"abcd", "efgh"})) << c.mode;
        EXPECT_FALSE(e.Edit.CanUndo()) << c.mode;
        e.Edit.Redo();
        EXPECT_EQ(e.Text(), c.want) << c.mode;
    }
}

TEST_F(Clipboard, CutCopiesThenDeletesAsOneUndoableStep)
{
    Editor e({"abcd", "efgh"});
    e.Edit.CutToClipboard();  // nothing selected: nothing happens
    EXPECT_FALSE(Clip.HasFormat(CF_TEXT_FORMAT));
    EXPECT_FALSE(e.Edit.CanUndo());

    e.Select({3, 2}, {2, 1});
    e.Edit.CutToClipboard();
    EXPECT_EQ(ClipboardGetText(), "bcd\r\nef");
    EXPECT_EQ(e.Text(), std::vector<std::string>{"agh"});
    EXPECT_EQ(Items(e.Edit.UndoList()), std::vector<std::string>{"4 0 (3,2)-(2,1) \"bcd\\r\\nef\""});
    e.Edit.Undo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"abcd", "efgh"}));
    e.Edit.SetCaretAndSelection({1, 2}, {1, 2}, {1, 2});
    e.Edit.PasteFromClipboard();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"abcd", "bcd", "efefgh"}));
}

TEST_F(Clipboard, APrivateBlockIsReadWithinItsSize)
{
    const std::string format = BlockFormat();
    struct Case {
        const char* name;
        std::string block;
        std::vector<std::string> want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"the length says where the text ends", std::string("\2a\0b\0", 5) + LengthField(3),
              {"12a" + std::string(1, '\0') + "b34", "1b34"}},
             // Without a length that fits the block, the text ends at its first zero byte.
             {"the text ends at its terminating zero", std::string("\2ab\0zz", 6), {"12ab34", "1b34"}},
             {"a length past the block's end", std::string("\2ab\0", 4) + LengthField(200), {"12ab34", "1b34"}},
             {"a length short of the block", std::string("\2ab\0", 4) + LengthField(1), {"12ab34", "1b34"}},
             {"a length whose end is no zero byte", std::string("\2a\0bc", 5) + LengthField(3), {"12a34", "1b34"}},
             {"a block without its zero ends with the block", std::string("\2ab", 3), {"12ab34", "1b34"}},
             {"an empty block is plain text", "", {"12plain34", "1b34"}},
             {"a block holding only the mode is plain text", std::string("\2", 1), {"12plain34", "1b34"}},
             {"an unknown mode is plain text", std::string("\7ab\0", 4), {"12plain34", "1b34"}},
         }) {
        Editor e({"1234", "1b34"});
        Clip.SetData({{CF_TEXT_FORMAT, "plain"}, {format, c.block}});
        e.Edit.SetCaretXY({3, 1});
        e.Edit.PasteFromClipboard();
        EXPECT_EQ(e.Text(), c.want) << c.name;
    }
}

TEST_F(Clipboard, FailuresAndReadOnly)
{
    Editor e({"abcd"});
    // Nothing on the clipboard: paste reports the selection and changes nothing.
    std::vector<TStatusChanges> reported;
    struct Recorder : TObject {
        std::vector<TStatusChanges>* Out;
        void Changed(TObject*, TStatusChanges c) { Out->push_back(c); }
    } recorder;
    recorder.Out = &reported;
    e.Edit.OnStatusChange = TStatusChangeEvent::Bind<&Recorder::Changed>(&recorder);
    EXPECT_FALSE(e.Edit.CanPaste());
    e.Edit.PasteFromClipboard();
    EXPECT_EQ(e.Text(), std::vector<std::string>{"abcd"});
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(reported[0] & stSelection);
    e.Edit.OnStatusChange = {};

    // A clipboard that refuses the data: the copy fails with the editor's message and a cut
    // deletes nothing.
    TRefusingClipboard refusing;
    SetClipboardBackend(&refusing);
    e.Select({2, 1}, {4, 1});
    try {
        e.Edit.CutToClipboard();
        ADD_FAILURE() << "no error";
    } catch (const ECodeEditError& error) {
        EXPECT_EQ(error.Message(), "Clipboard copy operation failed");
    }
    EXPECT_EQ(e.Text(), std::vector<std::string>{"abcd"});
    EXPECT_FALSE(e.Edit.CanUndo());
    SetClipboardBackend(&Clip);

    // Read-only: the commands cut and paste refuse, copy works.
    ClipboardSetText("zz");
    EXPECT_TRUE(e.Edit.CanPaste());
    e.Edit.SetReadOnly(true);
    e.Edit.CommandProcessor(ecPaste, '\0', nullptr);
    e.Edit.CommandProcessor(ecCut, '\0', nullptr);
    EXPECT_EQ(e.Text(), std::vector<std::string>{"abcd"});
    EXPECT_EQ(ClipboardGetText(), "zz");
    e.Edit.CommandProcessor(ecCopy, '\0', nullptr);
    EXPECT_EQ(ClipboardGetText(), "bc");
}

// Text given by the application goes in as a paste would put it, and the clipboard keeps what it
// holds.
TEST_F(Clipboard, PasteTextIsAPasteWithoutTheClipboard)
{
    Editor e({"abcd", "efgh"});
    ClipboardSetText("kept");
    e.Select({2, 1}, {4, 1});
    e.Edit.PasteText("#FF8040");
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"a#FF8040d", "efgh"}));
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{9, 1}));
    EXPECT_FALSE(e.Edit.SelAvail());
    EXPECT_TRUE(e.Edit.Modified());
    EXPECT_EQ(ClipboardGetText(), "kept");
    ASSERT_EQ(e.Edit.UndoList().ItemCount(), 2);
    EXPECT_EQ(e.Edit.UndoList().Item(1).Reason, urPaste);
    e.Edit.Undo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"abcd", "efgh"}));
    EXPECT_FALSE(e.Edit.CanUndo());

    // Past the end of a short line the text starts after the blanks that pad it.
    e.Edit.SetCaretAndSelection({7, 2}, {7, 2}, {7, 2});
    e.Edit.PasteText("X");
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"abcd", "efgh  X"}));
    e.Edit.Undo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"abcd", "efgh"}));
}
