/*
 * Drives the folder chooser through its tree and buttons: selecting a folder or the top item
 * decides whether OK is enabled, and the clicks set the dialog's result. The chooser is a single
 * instance held in a global pointer, which deleting it clears again.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/qt/SelectForm.h"
#include "platform/qt/QtText.h"
#include "shellviews/SystemTreeView.h"
#include "support/TestSandbox.h"

namespace {

TEST(SelectForm, OkIsEnabledExactlyWhileAFolderIsSelected)
{
    const std::string folder = TestSandbox::Folder() + "home/site/pages";
    // The folder must exist before the tree is asked to select it.
    std::filesystem::create_directories(folder);
    QWidget owner;
    TfrmSelect* form = TfrmSelect::Instance(&owner);
    // One chooser for both of its users, kept once made.
    EXPECT_EQ(TfrmSelect::Instance(&owner), form);
    EXPECT_EQ(form->windowTitle(), "Select a folder");
    form->show();
    TpyxSystemTreeView* tree = form->stvFolders();
    EXPECT_EQ(tree->RootFolder(), rfFileSystem);
    EXPECT_EQ(tree->indentation(), 19);
    // Nothing is selected yet when the form first shows.
    EXPECT_FALSE(form->btnOK()->isEnabled());
    ASSERT_GT(tree->topLevelItemCount(), 0);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Computer");

    tree->SetDirectory(folder);
    EXPECT_EQ(tree->Directory(), folder);
    EXPECT_TRUE(form->btnOK()->isEnabled());
    // Computer has no path: nothing its users could read.
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_FALSE(form->btnOK()->isEnabled());
    tree->SetDirectory(folder);
    QTest::mouseClick(form->btnOK(), Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The tree keeps its selection after OK, so a caller can read the folder once the dialog has
    // closed.
    EXPECT_EQ(tree->Directory(), folder);
}

TEST(SelectForm, CancelRejects)
{
    QWidget owner;
    TfrmSelect* form = TfrmSelect::Instance(&owner);
    form->show();
    QTest::mouseClick(form->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Rejected);
    delete form;
    EXPECT_EQ(frmSelect, nullptr);
}

}  // namespace
