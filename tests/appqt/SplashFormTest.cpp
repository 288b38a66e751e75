#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "app/qt/SplashForm.h"
#include "platform/AppPaths.h"
#include "platform/qt/QtText.h"
#include "support/RecordingShell.h"

// A version block for this test binary, laid out as the build lays out the executable's, so that
// the splash window reads a version from a real executable file.
__attribute__((section(".orvane_version"), used)) static const char kSplashTestVersionBlock[] =
    "ORVANE-VERSIONINFO\n"
    "\\VarFileInfo\\Translation=0409 04E4\n"
    "\\StringFileInfo\\040904E4\\CompanyName=Not the version\n"
    "\\StringFileInfo\\040904E4\\FileVersion=4.3.2.1\n";

namespace {

QLabel* Label(QWidget* Form, const char* Name) { return Form->findChild<QLabel*>(QString::fromLatin1(Name)); }

void Click(QWidget* Widget) { QTest::mouseClick(Widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3)); }

}  // namespace

TEST(SplashForm, ShowsThePictureAndTheExecutablesVersion)
{
    AppPaths::SetExeName("/proc/self/exe");
    QPointer<TfrmSplash> splash = new TfrmSplash;
    splash->show();
    EXPECT_EQ(Label(splash, "lblVersion")->text(), QStringLiteral("Version 4.3.2.1"));
    // The picture sits one pixel inside a client area two pixels larger than it.
    const QLabel* image = Label(splash, "Image1");
    ASSERT_FALSE(image->pixmap().isNull());
    EXPECT_EQ(image->pixmap().size(), QSize(350, 200));
    EXPECT_EQ(image->geometry(), QRect(1, 1, 350, 200));
    EXPECT_EQ(splash->size(), QSize(352, 202));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    splash->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 2000));
}

// A click on the picture or a label closes and frees the window; a click on the web address opens
// it and leaves the window open.
TEST(SplashForm, ClicksCloseTheWindowExceptOnTheWebAddress)
{
    RecordingShell shell;
    for (const char* name : {"Image1", "lblVersion", "Label2", "Label3", "Label5"}) {
        QPointer<TfrmSplash> splash = new TfrmSplash;
        splash->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
        QLabel* web = Label(splash, "lblWebSite");
        Click(web);
        EXPECT_TRUE(splash->isVisible()) << name;
        ASSERT_EQ(shell.Opened.size(), 1u) << name;
        EXPECT_EQ(shell.Opened[0], FromQString(web->text())) << name;
        shell.Opened.clear();

        Click(Label(splash, name));
        EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 2000)) << name;
    }
}

// Each About opens a fresh window, because closing frees it.
TEST(SplashForm, TheAboutBoxIsCreatedAnewEachTime)
{
    std::vector<QPointer<TfrmSplash>> shown;
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, [&] {
            ASSERT_NE(frmSplash, nullptr);
            shown.emplace_back(frmSplash);
            EXPECT_TRUE(frmSplash->isModal());
            Click(Label(frmSplash, "Image1"));
        });
        TfrmSplash::ShowAbout(nullptr);
        EXPECT_EQ(frmSplash, nullptr);
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].isNull());
    EXPECT_TRUE(shown[1].isNull());
}

