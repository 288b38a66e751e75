// The image size probe of the picture dialog on the fixtures of tests/data/images.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/images/ImageSize.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "support/TestSandbox.h"

namespace {

std::string Fixture(const std::string& Name) { return std::string(ORVANE_TEST_DATA "/images/") + Name; }

// A fixture's bytes under another name in the test's folder.
std::string CopyAs(const std::string& Fixture, const std::string& Name)
{
    return TestSandbox::WriteFile(Name, ReadFileBytes(::Fixture(Fixture)));
}

}  // namespace

TEST(ImageSize, GivesTheSizeOfGifAndJpegFilesAndNothingElse)
{
    struct Case {
        std::string File;
        bool Ok;
        int Height, Width;
    };
    for (const Case& c : std::initializer_list<Case>{
             // The logical screen's size, not the image's (10 x 4 at 5,5).
             {Fixture("screen100x50.gif"), true, 50, 100},
             {Fixture("several.gif"), true, 20, 20},
             {Fixture("photo.jpg"), true, 50, 100},
             {Fixture("gray.JPEG"), true, 17, 33},
             // Any extension holding "GIF" goes to the GIF reader.
             {CopyAs("screen100x50.gif", "picture.xGIFx"), true, 50, 100},
             // A JPEG under a GIF name: the GIF reader refuses it and no other reader knows ".gif".
             {Fixture("photo.gif"), false, -1, -1},
             {Fixture("photo"), false, -1, -1},
             {Fixture("picture.bmp"), false, -1, -1},
             {Fixture("bad.jpg"), false, -1, -1},
             {Fixture("cut.jpg"), false, -1, -1},
             {Fixture("truncated.gif"), false, -1, -1},
             {Fixture("huge.gif"), false, -1, -1},
             {Fixture("missing.gif"), false, -1, -1},
             {CopyAs("photo.jpg", "photo.png"), false, -1, -1},
         }) {
        int height = 0;
        int width = 0;
        EXPECT_EQ(GetImageSize(c.File, height, width), c.Ok) << c.File;
        EXPECT_EQ(height, c.Height) << c.File;
        EXPECT_EQ(width, c.Width) << c.File;
    }
}

// A JPEG file that cannot be opened is the caller's to report; a named pipe or a folder is refused
// at once, never waited on.
TEST(ImageSize, AJpegThatCannotBeOpenedRaises)
{
    const std::string pipe = TestSandbox::Folder() + "pipe.jpg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = TestSandbox::Folder() + "folder.jpeg";
    std::filesystem::create_directory(folder);
    for (const std::string& name : {Fixture("missing.jpg"), pipe, folder}) {
        int height = 0;
        int width = 0;
        try {
            GetImageSize(name, height, width);
            ADD_FAILURE() << name;
        } catch (const EFOpenError& E) {
            EXPECT_EQ(E.Message().rfind("Cannot open file \"" + name + "\". ", 0), 0u) << E.Message();
        }
        EXPECT_EQ(height, -1) << name;
        EXPECT_EQ(width, -1) << name;
    }
}
