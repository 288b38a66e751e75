#include "app/DocumentRead.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "support/TestSandbox.h"

namespace {

// A file of Size bytes that takes no room on disk: reading it would take long, looking at it not.
std::string SparseFile(const std::string& Name, uint64_t Size)
{
    const std::string path = TestSandbox::Folder() + Name;
    std::ofstream(path).close();
    std::filesystem::resize_file(path, Size);
    return path;
}

TLoadOptions Options()
{
    TLoadOptions options;
    options.Version = "1.0";
    return options;
}

}  // namespace

// A file larger than a document holds is refused before a byte of it is read, with its name and
// why; one of exactly that size is not refused for its size.
TEST(DocumentRead, ATooLargeFileIsRefusedAtOnceWithItsNameAndTheReason)
{
    EXPECT_EQ(DocumentFileSize(SparseFile("fits.txt", MaxDocumentBytes)), MaxDocumentBytes);

    const std::string big = SparseFile("big page.html", MaxDocumentBytes + 1);
    const auto start = std::chrono::steady_clock::now();
    for (int way = 0; way < 2; ++way) {
        try {
            if (way == 0) {
                DocumentFileSize(big);
            } else {
                TDocumentReadControl control;
                TDocumentText text;
                ReadDocumentText(big, Options(), control, text);
            }
            ADD_FAILURE() << "not refused, way " << way;
        } catch (const EFOpenError& E) {
            EXPECT_NE(E.Message().find("\"" + big + "\""), std::string::npos) << E.Message();
            EXPECT_NE(E.Message().find("2147483648 bytes"), std::string::npos) << E.Message();
            EXPECT_NE(E.Message().find("at most 2147483647"), std::string::npos) << E.Message();
        }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// The file goes through the whole load pipeline; the control tells how far it came.
TEST(DocumentRead, AFileIsReadAndPutThroughTheLoadPipeline)
{
    std::string page = "<HTML>\n";
    for (int i = 0; i < 300; ++i)
        page += "<P>\tline " + std::to_string(i) + "\n";
    const std::string path = TestSandbox::WriteFile("page.txt", page);
    TDocumentReadControl control;
    TDocumentText text;
    std::vector<int> shown;
    ReadDocumentText(path, Options(), control, text, [&](int Percent) { shown.push_back(Percent); });

    EXPECT_FALSE(text.Utf8);
    EXPECT_EQ(text.Format.LineBreak, "\n");
    ASSERT_EQ(text.Lines.Count(), 301);
    EXPECT_EQ(text.Lines[0], "<html>");
    EXPECT_EQ(text.Lines[1], "<p>     line 0");
    EXPECT_EQ(text.Report.TagCaseLines, 301);
    EXPECT_EQ(text.Report.TabLines, 300);
    EXPECT_EQ(control.BytesTotal.load(), page.size());
    EXPECT_EQ(control.BytesRead.load(), page.size());
    EXPECT_EQ(control.Percent.load(), 100);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 100);
}

// Cancel ends the reading at the next piece or line with EAbort, whether it comes before the
// reading starts or while the lines are being fixed.
TEST(DocumentRead, CancelEndsTheReadingWithEAbort)
{
    std::string page;
    for (int i = 0; i < 1000; ++i)
        page += "<B>" + std::to_string(i) + "</B>\r\n";
    const std::string path = TestSandbox::WriteFile("page.html", page);

    TDocumentReadControl before;
    before.Cancelled = true;
    TDocumentText text;
    EXPECT_THROW(ReadDocumentText(path, Options(), before, text), EAbort);
    EXPECT_EQ(before.BytesRead.load(), 0u);

    TDocumentReadControl during;
    TDocumentText text2;
    int last = -1;
    EXPECT_THROW(ReadDocumentText(path, Options(), during, text2,
                                  [&](int Percent) {
                                      last = Percent;
                                      if (Percent >= 50)
                                          during.Cancelled = true;
                                  }),
                 EAbort);
    EXPECT_EQ(last, 50);
}

// What cannot be read is refused with the file's name and the reason, whatever it is.
TEST(DocumentRead, WhatCannotBeReadIsNamedWithTheReason)
{
    const std::string folder = TestSandbox::Folder() + "folder.html";
    std::filesystem::create_directories(folder);
    const std::string fifo = TestSandbox::Folder() + "pipe.html";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, reason;
    };
    for (const Case& c : std::initializer_list<Case>{
             {TestSandbox::Folder() + "missing.html", "No such file"},
             {folder, "Is a directory"},
             {fifo, "named pipe"},
         }) {
        TDocumentReadControl control;
        TDocumentText text;
        try {
            ReadDocumentText(c.path, Options(), control, text);
            ADD_FAILURE() << c.path << " was read";
        } catch (const EAbort&) {
            ADD_FAILURE() << c.path << " was taken for a cancel";
        } catch (const Exception& E) {
            EXPECT_NE(E.Message().find("\"" + c.path + "\""), std::string::npos) << E.Message();
            EXPECT_NE(E.Message().find(c.reason), std::string::npos) << E.Message();
        }
    }
}
