#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "platform/qt/QtDialogs.h"

namespace {

// Runs the font dialog on Initial; Answer handles the dialog once it is up.
std::optional<TFont> ChooseFont(const TFont& Initial, const std::function<void(QFontDialog&)>& Answer)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        Answer(*dialog);
    });
    QtDialogs dialogs;
    std::optional<TFont> chosen = dialogs.ChooseFont(Initial, true);
    EXPECT_TRUE(seen);
    return chosen;
}

}  // namespace

// The font dialog opens on the face and style the given font is drawn with, also when its name is
// only another face's alias, so OK without a choice keeps the font exactly as it was (name,
// height, colour); a new size gives the face the dialog shows; Cancel gives nothing.
TEST(QtDialogs, TheFontDialogStartsFromTheGivenFont)
{
    TFont initial;
    initial.SetName("Courier New");
    initial.SetHeight(-13);
    initial.SetColor(clWindowText);
    QFont asked(QStringLiteral("Courier New"));
    const QString drawnFamily = QFontInfo(asked).family();

    for (const TFontStyles style : {TFontStyles(0), TFontStyles(fsBold), TFontStyles(fsItalic)}) {
        initial.SetStyle(style);
        const std::optional<TFont> kept = ChooseFont(initial, [&](QFontDialog& d) {
            EXPECT_EQ(d.currentFont().family(), drawnFamily) << int(style);
            EXPECT_EQ(d.currentFont().pointSize(), initial.Size()) << int(style);
            EXPECT_EQ(d.currentFont().bold(), (style & fsBold) != 0) << int(style);
            EXPECT_EQ(d.currentFont().italic(), (style & fsItalic) != 0) << int(style);
            d.accept();
        });
        ASSERT_TRUE(kept.has_value()) << int(style);
        EXPECT_TRUE(kept->SameAs(initial)) << kept->Name() << " " << kept->Height() << " " << int(kept->Style());
    }

    initial.SetStyle(0);
    const std::optional<TFont> larger = ChooseFont(initial, [](QFontDialog& d) {
        QFont f = d.currentFont();
        f.setPointSize(14);
        d.setCurrentFont(f);
        d.accept();
    });
    ASSERT_TRUE(larger.has_value());
    EXPECT_EQ(larger->Name(), drawnFamily.toStdString());
    EXPECT_EQ(larger->Size(), 14);
    EXPECT_EQ(larger->Style(), 0);

    EXPECT_FALSE(ChooseFont(initial, [](QFontDialog& d) { d.reject(); }).has_value());
}

// A question asked while a window that stays on top is shown (the splash at start) stays on top as
// well, so that it is not hidden under that window; with no such window it is an ordinary window.
TEST(QtDialogs, AMessageBoxIsNotHiddenUnderTheSplash)
{
    for (const bool splashShown : {true, false}) {
        QWidget splash(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        if (splashShown)
            splash.show();
        bool onTop = !splashShown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            onTop = (box->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
            box->button(QMessageBox::No)->click();
        });
        QtDialogs dialogs;
        EXPECT_EQ(dialogs.MessageBox("Create this link?", "Orvane", MB_YESNO | MB_ICONQUESTION), IDNO);
        EXPECT_EQ(onTop, splashShown);
    }
}
