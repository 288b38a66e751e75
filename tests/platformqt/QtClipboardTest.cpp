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

// Plain text goes out with the desktop's line ends (LF) and comes back with the program's (CR LF),
// whichever line end (LF, CR LF or CR) it arrives with; the private block keeps its bytes.
TEST(QtClipboard, PlainTextLineEnds)
{
    QtClipboard clipboard;
    const std::string block = std::string("\x01", 1) + "a\r\nb\r\n" + std::string("\0", 1);
    clipboard.SetData({{CF_TEXT_FORMAT, "a\r\nb\r\n\r\nc"}, {BlockFormat, block}});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\nb\n\nc"));
    EXPECT_EQ(clipboard.GetData(BlockFormat), block);
    EXPECT_EQ(clipboard.GetData(CF_TEXT_FORMAT), "a\r\nb\r\n\r\nc");

    struct Case { QString Text; std::string Want; };
    for (const Case& c : std::initializer_list<Case>{
             {QStringLiteral("a\nb\n"), "a\r\nb\r\n"},
             {QStringLiteral("a\r\nb\r\n"), "a\r\nb\r\n"},
             {QStringLiteral("a\rb\r"), "a\r\nb\r\n"},
             {QStringLiteral("a\n\r\nb\r\rc"), "a\r\n\r\nb\r\n\r\nc"},
             {QStringLiteral("no line end"), "no line end"},
         }) {
        QGuiApplication::clipboard()->setText(c.Text);
        EXPECT_EQ(clipboard.GetData(CF_TEXT_FORMAT), c.Want) << c.Text.toStdString();
        const IClipboard::TFormats all = clipboard.GetAll();
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all[0].second, c.Want) << c.Text.toStdString();
    }
}
