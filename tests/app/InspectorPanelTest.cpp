#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/InspectorPanel.h"
#include "support/TestSandbox.h"

namespace {

// The count is the list's: names matched without case and as names (never as paths), hidden
// files included, folders and links to folders never counted, whatever their names.
TEST(InspectorPanel, CountListedFilesCountsWhatTheListShows)
{
    const std::string folder = TestSandbox::Folder() + "snippets";
    std::filesystem::create_directories(folder + "/dir.bcn");
    std::filesystem::create_directories(folder + "/sub");
    for (const char* name : {"a.bcn", "B.BCN", "c.Bcn", ".hidden.bcn", "d.bcn.txt", "e.txt", "sub/f.bcn"})
        std::ofstream(folder + "/" + name) << "x";
    std::filesystem::create_directory_symlink(folder + "/sub", folder + "/link.bcn");
    std::filesystem::create_symlink(folder + "/a.bcn", folder + "/alias.bcn");

    struct Case {
        const char* Masks;
        int Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"*.bcn", 5},           // a, B, c, .hidden, alias
             {"*.BCN", 5},           // the masks are lower-cased too
             {"*.txt", 2},
             {"*.bcn;*.txt", 7},
             {"", 7},                // no mask: every file
             {"s*", 0},              // the folder "sub" is no file
         }) {
        EXPECT_EQ(CountListedFiles(folder, c.Masks), c.Want) << c.Masks;
        EXPECT_EQ(CountListedFiles(folder + "/", c.Masks), c.Want) << c.Masks;
    }
    EXPECT_EQ(CountListedFiles(folder + "/missing", "*.bcn"), 0);
}

TEST(InspectorPanel, SnippetsFoundText)
{
    EXPECT_EQ(SnippetsFoundText(1), "1 snippet(s) found.");
    EXPECT_EQ(SnippetsFoundText(12), "12 snippet(s) found.");
}

// A file's caption drops its extension only; a folder keeps its name.
TEST(InspectorPanel, SnippetItemCaption)
{
    struct Case {
        const char* Path;
        const char* Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/s/login.bcn", "login"},
             {"/s/X.BCN", "X"},
             {"/s/a.b.bcn", "a.b"},
             {"/s/noext", "noext"},
             {"/s/.bcn", ".bcn"},  // nothing would be left
             {"/s/forms.v2/", "forms.v2"},
             {"/s/forms/", "forms"},
             {"", ""},
         }) {
        EXPECT_EQ(SnippetItemCaption(c.Path), c.Want) << c.Path;
    }
}

}  // namespace
