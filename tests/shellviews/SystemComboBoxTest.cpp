#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <memory>

#include "ShellViewFixture.h"
#include "platform/ShellFolder.h"
#include "platform/ShellNamespace.h"
#include "shellviews/SystemComboBox.h"

namespace {

using ComboTest = ShellViewTest;

// Each entry as "indent:name", the selected one marked with "*".
std::vector<std::string> Outline(const TpyxSystemComboBox& Box)
{
    std::vector<std::string> lines;
    for (int i = 0; i < Box.count(); ++i) {
        const auto* item = Box.Item(i);
        lines.push_back((i == Box.currentIndex() ? "*" : "") + std::to_string(item->Indent) + ":" + item->DisplayName);
    }
    return lines;
}

void ShowPath(TpyxSystemComboBox& Box, const std::string& Path)
{
    const TPidlPtr pidl = ShellNamespace()->ParsePath(Path);
    ASSERT_TRUE(pidl) << Path;
    Box.ShowFolder(ShellNamespace()->DesktopFolder(), pidl.get(), false);
}

TEST_F(ComboTest, ListsTheTopOfTheNamespaceAndTheChainOfTheShownFolder)
{
    MakeDir(Home() + "/Desktop/Projects");
    MakeDir(Root + "/img/icons");
    TpyxSystemComboBox box;
    box.show();
    auto outline = Outline(box);
    ASSERT_GE(outline.size(), 5u);
    EXPECT_EQ(outline[0], "*0:Desktop");
    EXPECT_EQ(outline[1], "10:Computer");
    EXPECT_EQ(outline[2], "20:Home");
    EXPECT_EQ(outline[3], "20:File System");
    EXPECT_EQ(outline.back(), "10:Projects");
    const std::size_t top = outline.size();

    // Two levels below Home: two chain entries one and two steps deeper, the second selected.
    ShowPath(box, Root + "/img");
    outline = Outline(box);
    ASSERT_EQ(outline.size(), top + 2);
    EXPECT_EQ(outline[3], "30:site");
    EXPECT_EQ(outline[4], "*40:img");
    EXPECT_EQ(ShellNamespace()->PathFromIDList(box.GetCurrentPidl()), Root + "/img");
    // Another folder takes the place of the first chain.
    ShowPath(box, Root + "/img/icons");
    EXPECT_EQ(Outline(box).size(), top + 3);
    EXPECT_EQ(Outline(box)[5], "*50:icons");
    // A desktop folder or Home itself needs no chain.
    ShowPath(box, Home());
    EXPECT_EQ(Outline(box).size(), top);
    EXPECT_EQ(Outline(box)[2], "*20:Home");
    // The desktop's own entry, as the Desktop names it.
    const TPidlPtr projects = ShellNamespace()->DesktopFolder()->ParseDisplayName("Projects");
    box.ShowFolder(ShellNamespace()->DesktopFolder(), projects.get(), false);
    EXPECT_EQ(Outline(box).back(), "*10:Projects");
}

TEST_F(ComboTest, ItemHeightFollowsTheFont)
{
    TpyxSystemComboBox box;
    QFont font = box.font();
    font.setPixelSize(30);
    box.setFont(font);
    EXPECT_EQ(box.ItemHeight(), QFontMetrics(font).boundingRect("@9Wgp,|\"'").height() + 2);
    box.show();
    EXPECT_EQ(box.view()->sizeHintForRow(0), box.ItemHeight());
    EXPECT_EQ(box.Version(), "TpyxSystemComboBox v0.98.4 Beta");
}

}  // namespace
