#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QIcon>
#include <QImage>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/AppPaths.h"
#include "platform/FileSystem.h"
#include "platform/qt/QtIconSource.h"
#include "support/TestSandbox.h"

namespace {

const std::string IconData = std::string(ORVANE_TEST_DATA) + "/icons/";

constexpr QRgb Clear = 0x00000000;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00A000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Yellow = 0xFFFFFF00;

// A folder standing for the compiled-in icon set, its files copied from the fixtures under
// numbered names.
QString ProgramIconFolder(std::initializer_list<std::pair<const char*, const char*>> Files,
                          const std::string& Name = "program-icons")
{
    const std::string folder = TestSandbox::Folder() + Name + "/";
    std::filesystem::create_directories(folder);
    for (const auto& [name, fixture] : Files)
        std::filesystem::copy_file(IconData + fixture, folder + name);
    return QString::fromStdString(folder.substr(0, folder.size() - 1));
}

QImage Extract(QtIconSource& Source, const std::string& FileName, int Index)
{
    const std::optional<TIconPicture> icon = Source.ExtractIcon(FileName, Index);
    return icon ? QtIconSource::ToImage(*icon) : QImage();
}

}  // namespace

// An icon file is one icon: of the sizes it comes in, the large icon's own (32 x 32) is taken, not
// the first or the largest, and it keeps its transparency. A smaller size only is scaled up; any
// picture Qt reads is one icon fitted into the square with its proportions; files are known by
// their content, not their name.
TEST(QtIconSource, IconFilesAndPicturesAreOneIconAtTheLargeSize)
{
    QtIconSource source(ProgramIconFolder({}));
    struct Case {
        const char* File;
        QSize Size;
        QPoint Inside;
        QRgb InsideColour;
        QPoint Corner;
        QRgb CornerColour;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"sizes.ico", {32, 32}, {16, 16}, Blue, {0, 0}, Clear},
             {"small.ico", {32, 32}, {16, 16}, Green, {0, 0}, Clear},
             {"opaque.ico", {32, 32}, {16, 16}, Red, {31, 0}, White},
             {"wide.png", {32, 16}, {16, 8}, Yellow, {31, 15}, Yellow},
         }) {
        const std::string file = IconData + c.File;
        EXPECT_EQ(source.IconCount(file), 1) << c.File;
        const QImage image = Extract(source, file, 0);
        ASSERT_FALSE(image.isNull()) << c.File;
        EXPECT_EQ(image.size(), c.Size) << c.File;
        EXPECT_EQ(image.pixel(c.Inside), c.InsideColour) << c.File;
        EXPECT_EQ(image.pixel(c.Corner), c.CornerColour) << c.File;
        // One icon per file: no second one, and no negative number.
        EXPECT_FALSE(source.ExtractIcon(file, 1)) << c.File;
        EXPECT_FALSE(source.ExtractIcon(file, -1)) << c.File;
    }

    // The same icon file under a name that does not say so.
    const std::string renamed = TestSandbox::Folder() + "picture.dat";
    std::filesystem::copy_file(IconData + "sizes.ico", renamed);
    EXPECT_EQ(source.IconCount(renamed), 1);
    EXPECT_EQ(Extract(source, renamed, 0).pixel(16, 16), Blue);
}

// A file that holds no icon the platform can read has none, and asking is no error: text named as
// an icon, an empty file, a program of another system, a folder, a missing file. A pipe is not
// read at all (a read would wait for a writer and hold the window).
TEST(QtIconSource, FilesWithoutAnIconHaveNone)
{
    QtIconSource source(ProgramIconFolder({}));
    const std::string fifo = TestSandbox::Folder() + "pipe.ico";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& file : {IconData + "not-an-icon.ico", IconData + "empty.ico", IconData + "program.exe",
                                    IconData, IconData + "missing.ico", fifo, std::string()}) {
        EXPECT_EQ(source.IconCount(file), 0) << file;
        EXPECT_FALSE(source.ExtractIcon(file, 0)) << file;
    }
}

// The program's executable stands for the icon set compiled into it: its files in number order
// ("10.ico" after "2.ico"), reached through the executable's own name or another name of the same
// file. Numbers past the set have no icon. The windows' icon is the set's first.
TEST(QtIconSource, TheProgramHasItsOwnIconSet)
{
    QtIconSource source(ProgramIconFolder({{"10.ico", "opaque.ico"}, {"0.ico", "sizes.ico"}, {"2.ico", "small.ico"}}));
    const std::string program = AppPaths::ExeName();
    TestSandbox::WriteFile("app/orvane", "#!/bin/sh\n");
    const std::string link = TestSandbox::Folder() + "orvane-link";
    std::filesystem::create_symlink(program, link);

    for (const std::string& name : {program, link}) {
        ASSERT_EQ(source.IconCount(name), 3) << name;
        EXPECT_EQ(Extract(source, name, 0).pixel(16, 16), Blue) << name;
        EXPECT_EQ(Extract(source, name, 1).pixel(16, 16), Green) << name;
        EXPECT_EQ(Extract(source, name, 2).pixel(16, 16), Red) << name;
        EXPECT_FALSE(source.ExtractIcon(name, 3)) << name;
        EXPECT_FALSE(source.ExtractIcon(name, -1)) << name;
    }

    const QIcon icon = source.ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32).pixel(16, 16), Blue);
    EXPECT_TRUE(QtIconSource(ProgramIconFolder({}, "no-icons")).ProgramIcon().isNull());
}

// The pictures cross the interface as plain pixels and come back the same; a picture whose pixels
// do not match its size gives no image rather than a read past its end.
TEST(QtIconSource, PicturesConvertBothWays)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    const QRgb pixels[2][3] = {{Red, Clear, 0x80102030}, {Blue, White, Green}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, pixels[y][x]);
    const TIconPicture picture = QtIconSource::FromImage(image);
    EXPECT_EQ(picture.Width, 3);
    EXPECT_EQ(picture.Height, 2);
    ASSERT_EQ(picture.Pixels.size(), 6u);
    EXPECT_EQ(picture.Pixels[2], 0x80102030u);
    EXPECT_EQ(QtIconSource::ToImage(picture), image);

    TIconPicture broken = picture;
    broken.Pixels.pop_back();
    EXPECT_TRUE(QtIconSource::ToImage(broken).isNull());
    EXPECT_TRUE(QtIconSource::ToImage(TIconPicture{}).isNull());
}
