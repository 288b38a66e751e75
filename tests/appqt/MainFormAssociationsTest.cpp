#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/FileAssociations.h"
#include "app/FileAssociationsExpected.h"
#include "app/ProgramStart.h"
#include "app/qt/MainForm.h"
#include "platform/FileSystem.h"
#include "support/ScriptedDialogs.h"

namespace {

class MainFormAssociations : public testing::Test {
protected:
    void SetUp() override
    {
        SetDesktopCacheUpdater([this](const std::string& Folder) { Updates.push_back(Folder); });
    }
    void TearDown() override { SetDesktopCacheUpdater(nullptr); }

    ScriptedDialogs Dialogs;
    std::vector<std::string> Updates;
};

}  // namespace

// Creating the main window runs the association step without forcing: asked at every start until
// Yes, then never again.
TEST_F(MainFormAssociations, TheMainWindowAsksAtStartUntilAssociated)
{
    SetCommandLine({});
    auto start = [] {
        auto window = std::make_unique<TfrmEditor>();
        window.reset();
        QApplication::processEvents();
    };
    start();
    Dialogs.MessageAnswers = {IDYES};
    start();
    EXPECT_EQ(Dialogs.Calls(), (std::vector<std::string>{QuestionBeep, Question, QuestionBeep, Question}));
    EXPECT_EQ(ClassesRoot(), AllEntries());
    EXPECT_TRUE(FileExists(DesktopEntryFileName()));
    start();
    EXPECT_EQ(Dialogs.Calls().size(), 4u);

    // The Options dialog's button forces the rewrite.
    auto window = std::make_unique<TfrmEditor>();
    window->AssociateFileTypes(true);
    EXPECT_EQ(Dialogs.Calls().back(), Notice);
    EXPECT_EQ(Updates.size(), 2u);
    window.reset();
    QApplication::processEvents();
}
