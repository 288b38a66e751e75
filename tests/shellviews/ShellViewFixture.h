#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/WindowThread.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindowThread.h"
#include "shellviews/FolderItemData.h"
#include "shellviews/SystemControlPack.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSandbox.h"

// The shell views over a folder tree of the test's own: "site" in the sandbox's home. Watchers
// report through the event loop as in the program; message boxes are answered by a script.
class ShellViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FPreviousThread = SetWindowThreadBackend(&FWindowThread);
        Root = Home() + "/site";
        std::filesystem::create_directories(Root);
    }
    void TearDown() override
    {
        SetWindowThreadBackend(FPreviousThread);
        // Every record went with its view.
        EXPECT_EQ(TFolderItemData::LiveCount(), 0);
        EXPECT_EQ(SystemControlPack::LeftoverReport(), "");
    }

    static std::string Home() { return TestSandbox::Folder() + "home"; }

    static void Write(const std::string& Path, const std::string& Bytes = "x")
    {
        std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
        std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
    }
    static void MakeDir(const std::string& Path) { std::filesystem::create_directories(Path); }

    // Runs the event loop until Done holds or the time is up: generous, since a busy machine may
    // take long, and a condition that holds ends the wait at once.
    static bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!Done()) {
            if (timer.elapsed() > Milliseconds)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    static std::vector<std::string> Texts(const QList<QTreeWidgetItem*>& Items)
    {
        std::vector<std::string> texts;
        for (const QTreeWidgetItem* item : Items)
            texts.push_back(FileNameFromQString(item->text(0)));
        return texts;
    }
    static std::vector<std::string> ChildTexts(const QTreeWidgetItem* Node)
    {
        QList<QTreeWidgetItem*> items;
        for (int i = 0; Node && i < Node->childCount(); ++i)
            items.push_back(Node->child(i));
        return Texts(items);
    }
    static std::vector<std::string> RowTexts(const QTreeWidget& View, int Column = 0)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < View.topLevelItemCount(); ++i)
            texts.push_back(FileNameFromQString(View.topLevelItem(i)->text(Column)));
        return texts;
    }
    static QTreeWidgetItem* Child(const QTreeWidgetItem* Node, const std::string& Text)
    {
        for (int i = 0; Node && i < Node->childCount(); ++i)
            if (FileNameFromQString(Node->child(i)->text(0)) == Text)
                return Node->child(i);
        return nullptr;
    }
    static QTreeWidgetItem* Row(const QTreeWidget& View, const std::string& Text)
    {
        for (int i = 0; i < View.topLevelItemCount(); ++i)
            if (FileNameFromQString(View.topLevelItem(i)->text(0)) == Text)
                return View.topLevelItem(i);
        return nullptr;
    }

    std::string Root;
    ScriptedDialogs Dialogs;

private:
    QtWindowThread FWindowThread;
    IWindowThread* FPreviousThread = nullptr;
};
