#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/qt/QtClipboard.h"

namespace {

const std::string BlockFormat = "application/x-codeedit-block";

}  // namespace

// One copy is one clipboard entry: text first, the private block after it, and the text reaches
// other programs through the code page (every byte of it).
TEST(QtClipboard, FormatsGoOutInOneEntryInOrder)
{
    QtClipboard clipboard;
    const std::string text = "caf\xE9 \x80 \x9F";
    const std::string block = std::string("\x02", 1) + text + std::string("\0", 1);
    clipboard.SetData({{CF_TEXT_FORMAT, text}, {BlockFormat, block}});

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QStringList formats = data->formats();
    ASSERT_GE(formats.size(), 2);
    EXPECT_EQ(formats.indexOf(QStringLiteral("text/plain")), 0);
    EXPECT_EQ(formats.indexOf(QString::fromStdString(BlockFormat)), 1);
    EXPECT_EQ(data->text(), QStringLiteral("caf\u00E9 \u20AC \u0178"));

    EXPECT_TRUE(clipboard.HasFormat(CF_TEXT_FORMAT));
    EXPECT_TRUE(clipboard.HasFormat(BlockFormat));
    EXPECT_EQ(clipboard.GetData(CF_TEXT_FORMAT), text);
    EXPECT_EQ(clipboard.GetData(BlockFormat), block);  // the zero bytes survive
    const IClipboard::TFormats all = clipboard.GetAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (std::pair<std::string, std::string>{CF_TEXT_FORMAT, text}));
    EXPECT_EQ(all[1], (std::pair<std::string, std::string>{BlockFormat, block}));
}

// Text another program put there is read through the code page; characters it lacks become "?".
TEST(QtClipboard, ReadsOtherProgramsText)
{
    QtClipboard clipboard;
    QGuiApplication::clipboard()->setText(QStringLiteral("na\u00EFve \u4E00"));
    EXPECT_TRUE(clipboard.HasFormat(CF_TEXT_FORMAT));
    EXPECT_FALSE(clipboard.HasFormat(BlockFormat));
    EXPECT_EQ(clipboard.GetData(CF_TEXT_FORMAT), "na\xEFve ?");
    EXPECT_EQ(clipboard.GetData(BlockFormat), "");

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(clipboard.HasFormat(CF_TEXT_FORMAT));
    EXPECT_EQ(clipboard.GetData(CF_TEXT_FORMAT), "");
    EXPECT_TRUE(clipboard.GetAll().empty());
}
