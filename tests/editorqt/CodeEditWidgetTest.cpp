#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ShownWidgetFixture.h"
#include "editor/CodeEdit.h"
#include "editor/qt/CodeEditWidget.h"
#include "editor/qt/QtBookmarkImages.h"
#include "editor/qt/QtFontBackend.h"
#include "platform/StringList.h"
#include "platform/qt/QtClipboard.h"

inline void PrintTo(const TPoint& P, std::ostream* Out) { *Out << "(" << P.X << ", " << P.Y << ")"; }

namespace {

// What reached the command processor.
struct CommandLog {
    std::vector<std::pair<TCodeEditorCommand, char>> Commands;
    void Processed(TObject*, TCodeEditorCommand& Command, char& AChar, void*) { Commands.emplace_back(Command, AChar); }
};

struct DropLog {
    int Calls = 0;
    int X = 0, Y = 0;
    std::vector<std::string> Files;
    void Dropped(TObject*, int AX, int AY, TStrings& AFiles)
    {
        ++Calls;
        X = AX;
        Y = AY;
        for (int i = 0; i < AFiles.Count(); ++i)
            Files.emplace_back(AFiles.Get(i));
    }
};

// The shown widget, with positions and wheel turns.
class WidgetFixture : public ShownWidgetFixture {
protected:
    // The middle of the character cell at a 1-based text position (column, line).
    QPoint CellCenter(TPoint Position)
    {
        const TPoint p = Edit().PositionToPoint(Position);
        return QPoint(p.X + Edit().CellWidth() / 2, p.Y + Edit().LineHeight() / 2);
    }

    void Wheel(QWidget* Target, int Delta, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        const QPointF pos(Target->width() / 2, Target->height() / 2);
        QWheelEvent e(pos, Target->mapToGlobal(pos), QPoint(), QPoint(0, Delta), Qt::NoButton, Modifiers,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(Target, &e);
    }
};

}  // namespace

// Keys go through the one key table to the command processor: characters as ecChar, bound keys
// as their commands, and a bound key's own character is swallowed.
TEST_F(WidgetFixture, KeysReachTheCommandProcessor)
{
    CommandLog log;
    Edit().OnCommandProcessed = TProcessCommandEvent::Bind<&CommandLog::Processed>(&log);
    QTest::keyClicks(FWidget, "ab");
    QTest::keyClick(FWidget, Qt::Key_Return);
    QTest::keyClick(FWidget, Qt::Key_C, Qt::ShiftModifier);
    QTest::keyClick(FWidget, Qt::Key_Exclam, Qt::ShiftModifier);
    QTest::keyClick(FWidget, Qt::Key_D, Qt::AltModifier);  // Alt types nothing
    EXPECT_EQ(Line(0), "ab");
    EXPECT_EQ(Line(1), "C!");
    const std::vector<std::pair<TCodeEditorCommand, char>> typed{
        {ecChar, 'a'}, {ecChar, 'b'}, {ecLineBreak, 0}, {ecChar, 'C'}, {ecChar, '!'}};
    EXPECT_EQ(log.Commands, typed);

    // Q bound to a command: the command runs and no "q" is typed.
    log.Commands.clear();
    Edit().Keystrokes().AddKey(ecSelectAll, 'Q', 0);
    QTest::keyClick(FWidget, Qt::Key_Q);
    EXPECT_EQ(log.Commands, (std::vector<std::pair<TCodeEditorCommand, char>>{{ecSelectAll, 0}}));
    EXPECT_EQ(Edit().SelText(), "ab\r\nC!");
    // Ctrl+letter gives a control character, which types nothing either.
    log.Commands.clear();
    QTest::keyClick(FWidget, Qt::Key_Right);
    QTest::keyClick(FWidget, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(Line(1), "C!");
    Edit().OnCommandProcessed = {};
}

TEST_F(WidgetFixture, ShiftArrowsExtendTheSelection)
{
    SetText("hello world\nsecond line\n");
    Edit().SetCaretXY({3, 1});
    QTest::keyClick(FWidget, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(FWidget, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Edit().SelText(), "ll");
    QTest::keyClick(FWidget, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Edit().BlockBegin(), (TPoint{3, 1}));
    EXPECT_EQ(Edit().BlockEnd(), (TPoint{5, 2}));
    EXPECT_EQ(Edit().SelText(), "llo world\r\nseco");
    QTest::keyClick(FWidget, Qt::Key_Left);
    EXPECT_FALSE(Edit().SelAvail());
}

// The wheel scrolls by the desktop's lines per notch, also over the scroll bar, and the bar
// follows the editor.
TEST_F(WidgetFixture, TheWheelScrolls)
{
    std::string text;
    for (int i = 1; i <= 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    SetText(text);
    const int step = QApplication::wheelScrollLines();
    Wheel(Viewport(), -120);
    EXPECT_EQ(Edit().TopLine(), 1 + step);
    EXPECT_EQ(FWidget->verticalScrollBar()->value(), 1 + step);
    Wheel(FWidget->verticalScrollBar(), -120);
    EXPECT_EQ(Edit().TopLine(), 1 + 2 * step);
    Wheel(Viewport(), 60);  // half a notch waits for the other half
    EXPECT_EQ(Edit().TopLine(), 1 + 2 * step);
    Wheel(Viewport(), 60);
    EXPECT_EQ(Edit().TopLine(), 1 + step);
}

// The scroll bars carry the editor's whole range (no scaling) and their actions reach the
// editor's scroll handling; a thumb drag shows the scroll hint until it is released.
TEST_F(WidgetFixture, ScrollBarsDriveTheEditor)
{
    std::string text;
    for (int i = 1; i <= 100000; ++i)
        text += "x\n";
    SetText(text);
    QScrollBar* bar = FWidget->verticalScrollBar();
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 100000);
    EXPECT_EQ(bar->pageStep(), Edit().VisibleLines());
    EXPECT_TRUE(bar->isEnabled());

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Edit().TopLine(), 2);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Edit().TopLine(), 2 + Edit().VisibleLines());
    EXPECT_EQ(bar->value(), Edit().TopLine());

    bar->setSliderDown(true);
    bar->setSliderPosition(70000);
    EXPECT_EQ(Edit().TopLine(), 70000);
    ASSERT_NE(FWidget->ScrollHint(), nullptr);
    EXPECT_EQ(FWidget->ScrollHint()->text(), QStringLiteral("Top Line: 70000"));
    bar->setSliderDown(false);
    EXPECT_EQ(FWidget->ScrollHint(), nullptr);
    EXPECT_EQ(Edit().TopLine(), 70000);

    // A single line needs no scrolling: the bar stays, disabled.
    SetText("one\n");
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_TRUE(bar->isVisible());
}

// A text that fits the window from its first line has nothing to scroll: its bar is disabled and
// its thumb fills the bar (the slider has nowhere to go). Scrolled down with the wheel, the bar
// shows where the text stands and leads back up.
TEST_F(WidgetFixture, TheBarOfATextThatFitsIsDisabledAndFull)
{
    QScrollBar* bar = FWidget->verticalScrollBar();
    ASSERT_GT(Edit().VisibleLines(), 6);
    for (const char* text : {"", "one\n", "one\ntwo\nthree\nfour\n"}) {
        SetText(text);
        EXPECT_FALSE(bar->isEnabled()) << text;
        EXPECT_EQ(bar->minimum(), bar->maximum()) << text;
        EXPECT_EQ(bar->value(), 1) << text;
    }
    Wheel(Viewport(), -120);
    ASSERT_GT(Edit().TopLine(), 1);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->value(), Edit().TopLine());
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(Edit().TopLine(), 1);
    EXPECT_FALSE(bar->isEnabled());
}

// The border style shows or drops the widget's frame, and the text area takes the room.
TEST_F(WidgetFixture, BorderStyleShowsOrDropsTheFrame)
{
    ASSERT_EQ(Edit().BorderStyle(), bsSingle);
    const int framed = FWidget->frameWidth();
    ASSERT_GT(framed, 0);
    const int columns = Edit().VisibleColumns();
    Edit().SetBorderStyle(bsNone);
    EXPECT_TRUE(WaitFor([&] { return FWidget->frameWidth() == 0; }));
    EXPECT_EQ(Viewport()->width(), FWidget->width() - FWidget->verticalScrollBar()->width());
    EXPECT_GE(Edit().VisibleColumns(), columns);
    Edit().SetBorderStyle(bsSingle);
    EXPECT_TRUE(WaitFor([&] { return FWidget->frameWidth() == framed; }));
    EXPECT_EQ(Edit().VisibleColumns(), columns);
}

// Bookmark images destroyed while the widget shows them are dropped: the widget paints on, with
// the built-in glyph for the bookmark.
TEST_F(WidgetFixture, BookmarkImagesMayGoBeforeTheWidget)
{
    auto images = std::make_unique<QtBookmarkImages>(QtBookmarkImages::DocumentImages());
    Edit().BookMarkOptions().SetBookmarkImages(images.get());
    SetText("one\ntwo\n");
    Edit().SetBookMark(4, 1, 1);
    const QImage withImages = FWidget->grab().toImage();
    images.reset();
    EXPECT_EQ(Edit().BookMarkOptions().BookmarkImages(), nullptr);
    const QImage withGlyphs = FWidget->grab().toImage();
    // Both show the bookmark's marker where the gutter's first glyph goes.
    const QPoint origin = Viewport()->mapTo(FWidget, QPoint());
    const QRgb teal = qRgb(0x00, 0x80, 0x80);
    for (const QImage* image : {&withImages, &withGlyphs}) {
        int marker = 0;
        for (int y = 0; y < Edit().LineHeight(); ++y)
            for (int x = 0; x < Edit().PaintedGutterWidth(); ++x)
                marker += (image->pixel(origin + QPoint(x, y)) | 0xFF000000) == teal;
        EXPECT_GT(marker, 20);
    }
}

// Plain text other programs put on the clipboard ends its lines with LF, CR LF or CR: each is a
// line break when pasted.
TEST_F(WidgetFixture, PastedTextTakesAnyLineEnd)
{
    QtClipboard clipboard;
    IClipboard* previous = SetClipboardBackend(&clipboard);
    for (const QString& text : {QStringLiteral("x\ny"), QStringLiteral("x\r\ny"), QStringLiteral("x\ry")}) {
        SetText("1234\n");
        Edit().SetCaretXY({2, 1});
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(FWidget, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Edit().Lines().ToVector(), (std::vector<std::string>{"1x", "y234"})) << text.toStdString();
    }
    SetClipboardBackend(previous);
}

TEST_F(WidgetFixture, DoubleClickSelectsAWord)
{
    SetText("hello wide world\n");
    const QPoint p = CellCenter({8, 1});  // inside "wide"
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(Edit().SelText(), "wide");
}

// Press, move with the button down and release select; Shift+click extends from the anchor.
TEST_F(WidgetFixture, TheMouseSelects)
{
    SetText("abcdefghij\nklmnopqrst\n");
    // The left edge of a cell is the boundary before its character.
    const auto edge = [&](TPoint Position) { return CellCenter(Position) - QPoint(Edit().CellWidth() / 2, 0); };
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, edge({2, 1}));
    EXPECT_TRUE(FWidget->MouseCaptured());
    QMouseEvent move(QEvent::MouseMove, edge({5, 1}), Viewport()->mapToGlobal(edge({5, 1})), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &move);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, edge({5, 1}));
    EXPECT_EQ(Edit().SelText(), "bcd");
    EXPECT_FALSE(FWidget->MouseCaptured());
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, edge({3, 2}));
    EXPECT_EQ(Edit().SelText(), "bcdefghij\r\nkl");
}

// Selecting with the mouse below the window scrolls on the editor's timer until the button is
// released.
TEST_F(WidgetFixture, SelectingBelowTheWindowScrolls)
{
    std::string text;
    for (int i = 1; i <= 500; ++i)
        text += "line " + std::to_string(i) + "\n";
    SetText(text);
    const QPoint start = CellCenter({1, 1}) - QPoint(Edit().CellWidth() / 2, 0);
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, start);
    const QPoint below(start.x(), Viewport()->height() + 50);
    QMouseEvent move(QEvent::MouseMove, below, Viewport()->mapToGlobal(below), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &move);
    EXPECT_TRUE(WaitFor([&] { return Edit().TopLine() > 2 * Edit().VisibleLines(); }));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, below);
    const int top = Edit().TopLine();
    QTest::qWait(250);
    EXPECT_EQ(Edit().TopLine(), top);
    EXPECT_TRUE(Edit().SelAvail());
    EXPECT_EQ(Edit().BlockBegin(), (TPoint{1, 1}));
}

// The caret is drawn (inverting the text under it) only while the editor has the focus.
TEST_F(WidgetFixture, TheCaretShowsOnlyWithFocus)
{
    SetText("abc\n");
    Edit().SetCaretXY({2, 1});
    ASSERT_TRUE(FWidget->CaretDrawn());
    const QRect caret = FWidget->CaretRect();
    ASSERT_FALSE(caret.isEmpty());
    const QImage focused = Viewport()->grab().toImage();

    FOther->setFocus();
    ASSERT_TRUE(WaitFor([&] { return FOther->hasFocus(); }));
    EXPECT_FALSE(FWidget->CaretDrawn());
    const QImage unfocused = Viewport()->grab().toImage();
    // Inside the caret every pixel is inverted; the rest of the window is the same.
    int inverted = 0;
    for (int y = caret.top(); y <= caret.bottom(); ++y)
        for (int x = caret.left(); x <= caret.right(); ++x)
            inverted += (focused.pixel(x, y) & 0xFFFFFF) == (~unfocused.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(inverted, caret.width() * caret.height());
    QImage outside = focused;
    for (int y = caret.top(); y <= caret.bottom(); ++y)
        for (int x = caret.left(); x <= caret.right(); ++x)
            outside.setPixel(x, y, unfocused.pixel(x, y));
    EXPECT_EQ(outside, unfocused);

    FWidget->setFocus();
    ASSERT_TRUE(WaitFor([&] { return FWidget->hasFocus(); }));
    EXPECT_TRUE(FWidget->CaretDrawn());
}

TEST_F(WidgetFixture, TheCaretBlinks)
{
    QGuiApplication::styleHints()->setCursorFlashTime(100);
    FOther->setFocus();
    FWidget->setFocus();  // the blink starts with the focus
    ASSERT_TRUE(WaitFor([&] { return FWidget->hasFocus(); }));
    EXPECT_TRUE(WaitFor([&] { return !FWidget->CaretDrawn(); }, 1000));
    EXPECT_TRUE(WaitFor([&] { return FWidget->CaretDrawn(); }, 1000));
    // Typing shows the caret at once.
    EXPECT_TRUE(WaitFor([&] { return !FWidget->CaretDrawn(); }, 1000));
    QTest::keyClick(FWidget, Qt::Key_X);
    EXPECT_TRUE(FWidget->CaretDrawn());
}

// Counts the editor's paints.
struct PaintCounter {
    int Paints = 0;
    void Painted(TObject*, TCanvas*) { ++Paints; }
};

// A blink inverts the pixels under the caret once more, right in the window's backing store: the
// editor paints no text for it (on a line of megabytes that would run the highlighter over all of
// it), and what was under the caret comes back exactly. A change of the text paints again.
TEST_F(WidgetFixture, TheCaretBlinksWithoutPaintingTheText)
{
    SetText("abcdef\nghijkl\n");
    Edit().SetCaretXY({3, 1});
    QBackingStore* store = FWidget->backingStore();
    ASSERT_TRUE(store && store->paintDevice() && store->paintDevice()->devType() == QInternal::Image);
    const QImage& pixels = *static_cast<QImage*>(store->paintDevice());
    const auto caretPixels = [&] {
        const QRect caret = FWidget->CaretRect().translated(Viewport()->mapTo(FWindow.get(), QPoint(0, 0)));
        return pixels.copy(caret);
    };
    ASSERT_TRUE(WaitFor([&] { return FWidget->CaretDrawn(); }));
    QApplication::processEvents();
    // Colours only: the caret inverts red, green and blue.
    const auto colours = [](const QImage& Image) {
        QImage rgb = Image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                rgb.setPixel(x, y, rgb.pixel(x, y) | 0xFF000000u);
        return rgb;
    };
    const QImage shown = colours(caretPixels());
    QImage hidden = shown;
    hidden.invertPixels();
    hidden = colours(hidden);

    PaintCounter counter;
    Edit().OnPaint = TPaintEvent::Bind<&PaintCounter::Painted>(&counter);
    QGuiApplication::styleHints()->setCursorFlashTime(100);
    FOther->setFocus();  // the blink starts with the focus
    FWidget->setFocus();
    ASSERT_TRUE(WaitFor([&] { return FWidget->hasFocus(); }));
    QApplication::processEvents();
    const int before = counter.Paints;
    for (int phase = 0; phase < 4; ++phase) {
        const bool drawn = FWidget->CaretDrawn();
        ASSERT_TRUE(WaitFor([&] { return FWidget->CaretDrawn() != drawn; }, 1000));
        QApplication::processEvents();
        EXPECT_EQ(colours(caretPixels()), drawn ? hidden : shown) << "phase " << phase;
    }
    EXPECT_EQ(counter.Paints, before);

    QTest::keyClick(FWidget, Qt::Key_X);
    ASSERT_TRUE(WaitFor([&] { return counter.Paints > before; }));
    Edit().OnPaint = {};
}

// A column block copied with Ctrl+C travels through the desktop's clipboard and comes back into
// another editor with Ctrl+V as a column block; other programs see its plain text.
TEST_F(WidgetFixture, AColumnBlockSurvivesTheRealClipboard)
{
    QtClipboard clipboard;
    IClipboard* previous = SetClipboardBackend(&clipboard);
    SetText("abcd\nefgh\nijkl\n");
    Edit().SetSelectionMode(smColumn);
    Edit().SetBlockBegin({2, 1});
    Edit().SetBlockEnd({4, 2});
    QTest::keyClick(FWidget, Qt::Key_C, Qt::ControlModifier);
    // Other programs get the rows as plain text with the desktop's line ends.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc\nfg"));

    CodeEditWidget other;
    TStringList lines;
    lines.SetText("1234\n5678\n");
    other.Editor().SetLines(lines);
    other.Editor().SetCaretXY({2, 1});
    other.show();
    other.activateWindow();
    other.setFocus();
    QTest::keyClick(&other, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(other.Editor().Lines()[0], "1bc234");
    EXPECT_EQ(other.Editor().Lines()[1], "5fg678");
    SetClipboardBackend(previous);
}

// Files dropped from outside reach OnDropFiles, in order and at the drop point, while the editor
// takes dropped files.
TEST_F(WidgetFixture, DroppedFilesReachTheEditor)
{
    DropLog log;
    Edit().OnDropFiles = TDropFilesEvent::Bind<&DropLog::Dropped>(&log);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/b file.html"), QUrl::fromLocalFile("/tmp/a.css"),
                  QUrl(QStringLiteral("https://example.org/x"))});
    const auto drop = [&] {
        QDragEnterEvent enter(QPoint(50, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &enter);
        QDropEvent dropped(QPointF(50, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &dropped);
        return enter.isAccepted() && dropped.isAccepted();
    };
    EXPECT_FALSE(drop());  // the default options take no files
    EXPECT_EQ(log.Calls, 0);

    Edit().SetOptions(Edit().Options() | eoDropFiles);
    EXPECT_TRUE(drop());
    EXPECT_EQ(log.Calls, 1);
    EXPECT_EQ(log.X, 50);
    EXPECT_EQ(log.Y, 20);
    EXPECT_EQ(log.Files, (std::vector<std::string>{"/tmp/b file.html", "/tmp/a.css"}));
    Edit().OnDropFiles = {};
}

// Tab reaches the editor only when it wants tabs; otherwise it moves the focus.
TEST_F(WidgetFixture, TabGoesToTheEditorOnlyWhenItWantsTabs)
{
    SetText("x\n");
    QTest::keyClick(FWidget, Qt::Key_Tab);
    EXPECT_EQ(Line(0), "x");
    EXPECT_TRUE(WaitFor([&] { return FOther->hasFocus(); }));

    FWidget->setFocus();
    ASSERT_TRUE(WaitFor([&] { return FWidget->hasFocus(); }));
    Edit().SetWantTabs(true);
    Edit().SetCaretXY({1, 1});
    QTest::keyClick(FWidget, Qt::Key_Tab);
    EXPECT_NE(Line(0), "x");
    EXPECT_TRUE(FWidget->hasFocus());
}

// A string committed by the input method is inserted once, and the keys typed after it are not
// swallowed (no character messages follow a commit here).
TEST_F(WidgetFixture, InputMethodCommitsAreInsertedOnce)
{
    SetText("\n");
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("d\u00E9j\u00E0"));
    QApplication::sendEvent(FWidget, &commit);
    EXPECT_EQ(Line(0), "d\xE9j\xE0");
    QTest::keyClicks(FWidget, "vu");
    EXPECT_EQ(Line(0), "d\xE9j\xE0vu");
    EXPECT_TRUE(FWidget->inputMethodQuery(Qt::ImEnabled).toBool());
    const QRect ime = FWidget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(ime.height(), Edit().LineHeight());
}

// What the window shows after edits, pixel scrolling and caret moves equals a fresh paint of the
// whole window.
TEST_F(WidgetFixture, IncrementalPaintingMatchesAFullPaint)
{
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "<p class=\"x\">line " + std::to_string(i) + "</p>\n";
    SetText(text);
    QCoreApplication::processEvents();
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return FWidget->screen()->grabWindow(FWindow->winId()).toImage().copy(
            QRect(Viewport()->mapTo(FWindow.get(), QPoint()), Viewport()->size()));
    };
    const auto fresh = [&] { return Viewport()->grab().toImage(); };
    if (shown().isNull())
        GTEST_SKIP() << "the platform cannot read back the window";

    Wheel(Viewport(), -120);                       // pixel scrolling
    Edit().SetCaretXY({4, Edit().TopLine() + 2});  // caret moves
    QTest::keyClicks(FWidget, "typed");           // edits
    Wheel(Viewport(), 240);
    Edit().SetBlockBegin({2, 2});
    Edit().SetBlockEnd({6, 4});
    QImage a = shown(), b = fresh();
    a = a.convertToFormat(QImage::Format_RGB32);
    b = b.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(a, b);
}

// Edits at the bottom or the top of the view that scroll it by a line: what the window shows
// afterwards equals a fresh paint, whether the window painted between the keys or (as under a
// key's auto-repeat) only once at the end.
TEST_F(WidgetFixture, EditsThatScrollTheViewRepaintEveryMovedLine)
{
    bool paintBetween = true;
    using TKeys = std::function<void()>;
    const auto keys = [&](Qt::Key Key, int Times, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        return [=, this, &paintBetween] {
            for (int i = 0; i < Times; ++i) {
                QTest::keyClick(FWidget, Key, Modifiers);
                if (paintBetween)
                    QCoreApplication::processEvents();
            }
        };
    };
    struct Case {
        const char* name;
        int column;  // where the caret starts, on the last whole line of the view
        TKeys act;
        bool fromTop = false;  // the caret starts at column 1 of the first line of the view instead
    };
    const Case cases[] = {
        {"six Enters at column 1", 1, keys(Qt::Key_Return, 6)},
        {"Enter inside the line", 2, keys(Qt::Key_Return, 3)},
        {"forty Enters", 1, keys(Qt::Key_Return, 40)},
        {"Shift+Down extends the selection", 2, keys(Qt::Key_Down, 3, Qt::ShiftModifier)},
        {"a pasted block of lines", 2,
         [this] {
             QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo\nthree\n"));
             QTest::keyClick(FWidget, Qt::Key_V, Qt::ControlModifier);
         }},
        {"Backspace joins lines above the view", 1, keys(Qt::Key_Backspace, 3), true},
    };
    std::string text;
    for (int i = 1; i <= 120; ++i)
        text += "L" + std::to_string(i) + " of the text\n";
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return FWidget->screen()
            ->grabWindow(FWindow->winId())
            .toImage()
            .copy(QRect(Viewport()->mapTo(FWindow.get(), QPoint()), Viewport()->size()))
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto fresh = [&] { return Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The first line of the text area whose pixels differ, -1 when none does.
    const auto firstDifferentLine = [&](const QImage& A, const QImage& B) {
        for (int y = 0; y < std::min(A.height(), B.height()); ++y)
            if (std::memcmp(A.constScanLine(y), B.constScanLine(y), static_cast<size_t>(A.bytesPerLine())) != 0)
                return Edit().TopLine() + y / Edit().LineHeight();
        return A.size() == B.size() ? -1 : 0;
    };
    struct ClipboardScope {
        QtClipboard Clipboard;
        IClipboard* Previous = SetClipboardBackend(&Clipboard);
        ~ClipboardScope() { SetClipboardBackend(Previous); }
    } clipboardScope;
    for (const bool between : {true, false}) {
        paintBetween = between;
        for (const Case& c : cases) {
            SetText(text);
            Edit().SetTopLine(20);
            const int line = c.fromTop ? Edit().TopLine() : Edit().TopLine() + Edit().VisibleLines() - 1;
            Edit().SetCaretXY({c.fromTop ? 1 : c.column, line});
            if (shown().isNull())
                GTEST_SKIP() << "the platform cannot read back the window";
            c.act();
            ASSERT_NE(Edit().TopLine(), 20) << c.name << ": the case must scroll";
            EXPECT_EQ(firstDifferentLine(shown(), fresh()), -1)
                << c.name << (paintBetween ? ", painted after each key" : ", painted once");
        }
    }
}

// A widget measures with the fonts installed where the process was put together and installs none
// itself: a font backend a test put in place stays in place while widgets come and go.
TEST(CodeEditWidget, UsesTheInstalledFontsAndInstallsNone)
{
    ASSERT_NE(QtFontBackend::Installed(), nullptr) << "the test main installs the desktop's fonts";
    EXPECT_EQ(&FontBackend(), QtFontBackend::Installed());

    TFixedCellFontBackend cells(7, 13);
    IFontBackend* const previous = SetFontBackend(&cells);
    {
        CodeEditWidget own;
        CodeEditWidget given(std::make_unique<TCodeEdit>());
        EXPECT_EQ(&FontBackend(), &cells);
        EXPECT_EQ(own.Editor().CellWidth(), 7);
        EXPECT_EQ(given.Editor().CellWidth(), 7);
    }
    EXPECT_EQ(&FontBackend(), &cells);
    SetFontBackend(previous);
}
