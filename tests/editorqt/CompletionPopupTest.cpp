#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ShownWidgetFixture.h"
#include "editor/CompletionProposal.h"
#include "editor/qt/CodeEditWidget.h"
#include "editor/qt/CompletionProposalForm.h"
#include "editor/qt/QtCanvas.h"
#include "platform/StringList.h"

inline void PrintTo(const TPoint& P, std::ostream* Out) { *Out << "(" << P.X << ", " << P.Y << ")"; }
inline void PrintTo(const QPoint& P, std::ostream* Out) { *Out << "(" << P.x() << ", " << P.y() << ")"; }

namespace {

// The shown widget, attached to a completion popup.
class CompletionPopupFixture : public ShownWidgetFixture {
protected:
    void SetUp() override
    {
        ShownWidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        FProposal = std::make_unique<TCodeCompletionProposal>(std::make_unique<CompletionProposalForm>());
        FPopup = static_cast<CompletionProposalForm*>(&FProposal->Form().Window());
        FProposal->SetEndOfTokenChr("()[].<>'\"=");
        TStringList items;
        for (const char* s : {"tabindex", "table", "tbody", "td", "textarea", "tfoot", "th", "thead", "title", "tr"})
            items.Add(s);
        FProposal->SetItemList(items);
        FProposal->AddEditor(&Edit());
    }
    void TearDown() override
    {
        FProposal.reset();
        ShownWidgetFixture::TearDown();
    }

    // A key as the user types it: to whatever has the keyboard, the popup while it is open.
    static void Key(Qt::Key K, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::keyClick(static_cast<QWidget*>(nullptr), K, Modifiers);
    }
    // The popup closed and the keys go to the editor again.
    void BackInEditor()
    {
        EXPECT_FALSE(FPopup->isVisible());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == FWindow->windowHandle() && FWidget->hasFocus(); }));
    }
    void Open()
    {
        Key(Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return FPopup->isVisible(); }));
    }

    std::unique_ptr<TCodeCompletionProposal> FProposal;
    CompletionProposalForm* FPopup = nullptr;
};

}  // namespace

TEST_F(CompletionPopupFixture, CtrlSpaceOpensTypingNarrowsEnterInserts)
{
    SetText("<p>ta\n");
    Edit().SetCaretXY({6, 1});
    Edit().ClearUndo();
    const QPoint below = FWidget->viewport()->mapToGlobal(
        QPoint(Edit().CaretPixelX(), Edit().LinePixelY() + Edit().LineHeight()));
    Open();

    // Under the caret, with the keyboard, on the first entry that begins with the word.
    EXPECT_EQ(FPopup->geometry().topLeft(), below);
    EXPECT_EQ(QApplication::activePopupWidget(), FPopup);
    EXPECT_EQ(FProposal->Form().CurrentString(), "ta");
    EXPECT_EQ(FProposal->Position(), 0);
    EXPECT_EQ(Line(0), "<p>ta");  // Ctrl+Space typed no blank

    Key(Qt::Key_B);
    EXPECT_EQ(FProposal->Position(), 0);
    Key(Qt::Key_L);
    EXPECT_EQ(FProposal->Form().CurrentString(), "tabl");
    EXPECT_EQ(FProposal->Position(), 1);
    EXPECT_EQ(Line(0), "<p>tabl");

    // The selected row is painted in the selection colour.
    FProposal->SetClSelect(clLime);
    const QImage shot = FPopup->grab().toImage();
    const int rh = FProposal->Form().RowHeight();
    const int x = FPopup->ScrollBar()->x() - 2;  // right of the text, left of the scroll bar
    EXPECT_EQ(shot.pixelColor(x, 1 + rh + rh / 2), QtCanvas::ToQColor(ColorToRGB(clLime)));
    EXPECT_NE(shot.pixelColor(x, 1 + rh / 2), QtCanvas::ToQColor(ColorToRGB(clLime)));

    Key(Qt::Key_Return);
    BackInEditor();
    EXPECT_EQ(Line(0), "<p>table");
    EXPECT_EQ(Edit().CaretXY(), (TPoint{9, 1}));
    EXPECT_FALSE(Edit().SelAvail());

    // Typing goes on into the editor.
    Key(Qt::Key_Greater, Qt::ShiftModifier);
    EXPECT_EQ(Line(0), "<p>table>");

    // After the ">", one undo takes the inserted word back to what was typed.
    Edit().Undo();
    EXPECT_EQ(Line(0), "<p>table");
    Edit().Undo();
    EXPECT_EQ(Line(0), "<p>tabl");
}

TEST_F(CompletionPopupFixture, ArrowsMouseAndScrollBarSelect)
{
    SetText("t\n");
    Edit().SetCaretXY({2, 1});
    Open();
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(FProposal->Position(), 2);

    // The user scrolling keeps the selection among the rows shown.
    QScrollBar* bar = FPopup->ScrollBar();
    EXPECT_EQ(bar->maximum(), 4);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(FProposal->Form().ScrollPos(), 4);
    EXPECT_EQ(FProposal->Position(), 4);

    // A click selects the row under it (rows 4 to 9 are shown).
    const int rh = FProposal->Form().RowHeight();
    QTest::mouseClick(FPopup, Qt::LeftButton, Qt::NoModifier, QPoint(10, 1 + 3 * rh + rh / 2));
    EXPECT_EQ(FProposal->Position(), 7);
    EXPECT_TRUE(FPopup->isVisible());

    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(FProposal->Position(), 5);
    EXPECT_FALSE(bar->hasFocus());

    // Ctrl+End goes to the last entry, and the bar follows.
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(FProposal->Position(), 9);
    EXPECT_EQ(bar->value(), 4);

    Key(Qt::Key_Return);
    EXPECT_EQ(Line(0), "tr");
}

TEST_F(CompletionPopupFixture, EscapeAndClosingCharactersReturnToTheEditor)
{
    SetText("ta\n");
    Edit().SetCaretXY({3, 1});
    Open();
    Key(Qt::Key_Escape);
    BackInEditor();
    Key(Qt::Key_X);
    EXPECT_EQ(Line(0), "tax");

    // "{" closes it and goes nowhere.
    Open();
    Key(Qt::Key_BraceLeft, Qt::ShiftModifier);
    BackInEditor();
    EXPECT_EQ(Line(0), "tax");
    Key(Qt::Key_Y);
    EXPECT_EQ(Line(0), "taxy");
}

// The editor's window goes while the popup works for it: the popup closes and forgets it, and
// the completion goes later without touching it.
TEST_F(CompletionPopupFixture, EditorDestroyedWhilePopupIsOpen)
{
    SetText("ta\n");
    Edit().SetCaretXY({3, 1});
    Open();
    FWindow.reset();
    EXPECT_FALSE(FPopup->isVisible());
    EXPECT_EQ(FProposal->EditorCount(), 0);
    EXPECT_EQ(FProposal->Form().CurrentEditor(), nullptr);
    FProposal.reset();
}
