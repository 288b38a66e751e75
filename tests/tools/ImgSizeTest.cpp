// orvane-imgsize: its output on the picture fixtures, pinned.
#include <gtest/gtest.h>

#include <string>

#include "support/ToolRun.h"

namespace {

// Ends with a slash so that names can be added directly. The tool prints paths as it was given
// them, so the same prefix builds both the arguments and the expected output.
const std::string Folder = ORVANE_TEST_DATA "/images/";

// Args goes to the shell as it is, so the caller has to quote the paths in it.
ToolRunResult ImgSize(const std::string& Args) { return RunTool(ORVANE_IMGSIZE_PATH, Args); }

}  // namespace

// Without --gif each file gives one line: width and height, "-" where no size is reported, or an
// error.
TEST(ImgSize, ProbeOutputIsPinned)
{
    std::string args;
    // Names are quoted one by one, since the data folder's path may contain blanks; the blank
    // after the last one does no harm.
    for (const char* name : {"screen100x50.gif", "interlaced10.gif", "photo.jpg", "gray.JPEG", "photo.gif", "photo",
                             "picture.bmp", "cut.jpg", "truncated.gif", "missing.gif"})
        args += "'" + Folder + name + "' ";
    // One call takes good and bad files together: a missing file costs only its own line, printed
    // on standard output, and status and standard error stay as for a clean run.
    const ToolRunResult r = ImgSize(args);
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, Folder + "screen100x50.gif\t100 50\n" +
                         Folder + "interlaced10.gif\t4 10\n" +
                         Folder + "photo.jpg\t100 50\n" +
                         Folder + "gray.JPEG\t33 17\n" +
                         Folder + "photo.gif\t-\n" +
                         Folder + "photo\t-\n" +
                         Folder + "picture.bmp\t-\n" +
                         Folder + "cut.jpg\t-\n" +
                         Folder + "truncated.gif\t-\n" +
                         Folder + "missing.gif\terror: Cannot open file \"" + Folder +
                         "missing.gif\". No such file or directory\n");
}

// With --gif a file's line ends in the number of indented lines that follow it, 3 for several.gif.
// A picture that is no GIF is an error here, where the plain probe prints "-".
TEST(ImgSize, GifOutputIsPinned)
{
    std::string args = "--gif ";
    for (const char* name : {"several.gif", "interlaced3.gif", "emptyframe.gif", "stray.gif", "photo.jpg", "missing.gif"})
        args += "'" + Folder + name + "' ";
    const ToolRunResult r = ImgSize(args);
    EXPECT_EQ(r.Status, 0);
    // The line break inside the message for stray.gif is printed as the characters \r\n, so an
    // error still takes a single line.
    EXPECT_EQ(r.Out, Folder + "several.gif\t20 20 3\n"
                              "\t0 0 20 20 0 56ffdfa5\n"
                              "\t2 3 5 6 0 d9d8937b\n"
                              "\t4 4 16 16 0 960f53c5\n" +
                         Folder + "interlaced3.gif\t4 3 1\n"
                                  "\t0 0 4 3 1 6fac8d09\n" +
                         Folder + "emptyframe.gif\t2 2 2\n"
                                  "\t0 0 0 0 0 811c9dc5\n"
                                  "\t0 0 2 2 0 32b1bc33\n" +
                         Folder + "stray.gif\terror: Unrecognized block.\\r\\nCode = $00\n" +
                         Folder + "photo.jpg\terror: Gif Version must be 87a or 89a\n" +
                         Folder + "missing.gif\terror: Cannot open file \"" + Folder +
                         "missing.gif\". No such file or directory\n");
}

// Help asked for goes to standard output with status 0; wrong use goes to standard error with
// status 2 and leaves standard output empty.
TEST(ImgSize, Usage)
{
    const ToolRunResult help = ImgSize("--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out.rfind("usage: orvane-imgsize [--gif] FILE...\n", 0), 0u);
    // No arguments at all, the switch without a file, and an unknown option.
    for (const char* args : {"", "--gif", "--size x.gif"}) {
        const ToolRunResult r = ImgSize(args);
        EXPECT_EQ(r.Status, 2) << args;
        EXPECT_EQ(r.Out, "") << args;
        EXPECT_NE(r.Err.find("usage: orvane-imgsize"), std::string::npos) << args;
    }
}
