/*
 * Shows a window holding both widgets and gives the editor the keyboard focus before the test body
 * runs; tests then reach the editor through Edit or Viewport and use WaitFor for what arrives
 * through the event loop.
 */
#pragma once

// A shown, focused editor widget in a window of its own, with a steady caret, and a line edit
// beside it to take the focus away.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <utility>

#include "editor/qt/CodeEditWidget.h"
#include "platform/StringList.h"

class ShownWidgetFixture : public testing::Test {
protected:
    void SetUp() override
    {
        FFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
        // The flash time is application-wide; 0 turns blinking off until TearDown restores the
        // saved value.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        FWindow = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(FWindow.get());
        FWidget = new CodeEditWidget;
        FOther = new QLineEdit;
        layout->addWidget(FWidget);
        layout->addWidget(FOther);
        FWindow->resize(420, 340);
        FWindow->show();
        FWindow->activateWindow();
        // Keyboard focus goes to a widget of the active window, and activation arrives through
        // events, so this wait comes before setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
        FWidget->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return FWidget->hasFocus(); }));
    }
    void TearDown() override
    {
        // Destroying the window deletes both child widgets, so FWidget and FOther dangle after
        // this.
        FWindow.reset();
        QGuiApplication::styleHints()->setCursorFlashTime(FFlashTime);
    }

    template <typename F>
    static bool WaitFor(F&& Done, int Milliseconds = 2000)
    {
        return QTest::qWaitFor(std::forward<F>(Done), Milliseconds);
    }

    TCustomCodeEdit& Edit() { return FWidget->Editor(); }
    QWidget* Viewport() { return FWidget->viewport(); }

    void SetText(const std::string& Text)
    {
        TStringList lines;
        lines.SetText(Text);
        Edit().SetLines(lines);
    }
    std::string Line(int Index) { return std::string(Edit().Lines()[Index]); }

    int FFlashTime = 0;
    std::unique_ptr<QWidget> FWindow;
    CodeEditWidget* FWidget = nullptr;
    QLineEdit* FOther = nullptr;
};
