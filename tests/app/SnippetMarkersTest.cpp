// Code-snippet markers: the snippets folder and the names markers give it, the readers that list,
// count and extract marker blocks, and the block Use inserts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/SnippetMarkers.h"
#include "platform/Exception.h"
#include "platform/StringList.h"
#include "support/TestSandbox.h"

namespace {

TStringList Lines(const std::vector<std::string>& Text)
{
    TStringList lines;
    for (const std::string& line : Text)
        lines.Add(line);
    return lines;
}

}  // namespace

// "snippets" beside the executable when it exists, else the executable's folder; a marker's name
// is the path below that folder, with "/" (never "../": there is no second folder to start from).
TEST(SnippetMarkers, TheSnippetsFolderAndTheNamesOfItsFiles)
{
    const std::string app = TestSandbox::AppFolder();
    EXPECT_EQ(SnippetsFolder(), app);
    EXPECT_EQ(SnippetMarkerName(app + "nav.bcn"), "nav.bcn");

    std::filesystem::create_directories(app + "snippets/forms");
    EXPECT_EQ(SnippetsFolder(), app + "snippets/");
    EXPECT_EQ(SnippetMarkerName(app + "snippets/forms/login.bcn"), "forms/login.bcn");
    EXPECT_EQ(SnippetMarkerName(app + "snippets/./forms/../nav.bcn"), "nav.bcn");
    EXPECT_EQ(SnippetMarkerName(app + "nav.bcn"), "") << "outside the folder: no name";
    EXPECT_EQ(SnippetMarkerName("/etc/passwd"), "");
    EXPECT_EQ(SnippetMarkerName(app + "snippets-old/a.bcn"), "") << "a folder whose name only begins alike";
}

// A name resolves by text to a regular file inside the root, whichever way its separators lean; a
// page's marker can never reach another file.
TEST(SnippetMarkers, ANameResolvesOnlyToARegularFileInsideTheRoot)
{
    const std::string root = TestSandbox::Folder() + "root/";
    TestSandbox::WriteFile("root/nav.bcn", "n");
    TestSandbox::WriteFile("root/forms/login.bcn", "l");
    TestSandbox::WriteFile("secret.txt", "s");
    std::filesystem::create_directories(root + "folder.bcn");
    ASSERT_EQ(::mkfifo((root + "pipe.bcn").c_str(), 0600), 0);
    struct Case {
        const char* Name;
        const char* Want;  // relative to the root; nullptr for none
    };
    for (const Case& c : std::initializer_list<Case>{
             {"nav.bcn", "nav.bcn"},
             {"forms/login.bcn", "forms/login.bcn"},
             {"forms\\login.bcn", "forms/login.bcn"},
             {"NAV.bcn", nullptr},  // file names keep their case
             {"missing.bcn", nullptr},
             {"", nullptr},
             {"../secret.txt", nullptr},
             {"..\\secret.txt", nullptr},
             {"forms/../nav.bcn", nullptr},
             {"forms/../../secret.txt", nullptr},
             {"./nav.bcn", nullptr},
             {"forms//login.bcn", nullptr},
             {"/etc/passwd", nullptr},
             {"\\etc\\passwd", nullptr},
             {"folder.bcn", nullptr},
             {"pipe.bcn", nullptr},
             {"forms", nullptr},
         }) {
        const std::optional<std::string> got = ResolveSnippetName(c.Name, root);
        if (c.Want)
            EXPECT_EQ(got.value_or("<none>"), root + c.Want) << c.Name;
        else
            EXPECT_FALSE(got) << c.Name << " -> " << got.value_or("");
    }
    EXPECT_TRUE(SameSnippetName("Forms\\Login.BCN", "forms/login.bcn"));
    EXPECT_FALSE(SameSnippetName("A", "AB"));
    EXPECT_FALSE(SameSnippetName("AB", "A"));
}

TEST(SnippetMarkers, TheBlockUseInserts)
{
    EXPECT_EQ(SnippetStartMarker("forms/login.bcn"), "<!--CS:START:forms/login.bcn-->");
    EXPECT_EQ(SnippetEndMarker("forms/login.bcn"), "<!--CS:END:forms/login.bcn-->");
    EXPECT_EQ(BuildSnippetBlock("forms/login.bcn", Lines({"<!--Snippet:Login-->", "<form>", ""})),
              "\r\n<!--CS:START:forms/login.bcn-->\r\n<!--Snippet:Login-->\r\n<form>\r\n\r\n"
              "<!--CS:END:forms/login.bcn-->\r\n");
    EXPECT_EQ(BuildSnippetBlock("a.bcn", Lines({}), "\n"), "\n<!--CS:START:a.bcn-->\n<!--CS:END:a.bcn-->\n");
}

// The readers find markers without regard to case, with text around them on their line; names are
// listed as written and extracted by the whole name.
TEST(SnippetMarkers, ListCountAndExtract)
{
    struct Case {
        const char* What;
        std::vector<std::string> Page;
        std::vector<std::string> Listed;
        const char* Extract;
        std::vector<std::string> Extracted;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"one block, its description line included",
              {"<p>", "<!--CS:START:forms/login.bcn-->", "<!--Snippet:Login-->", "<form>", "<!--CS:END:forms/login.bcn-->",
               "</p>"},
              {"forms/login.bcn"},
              "forms/login.bcn",
              {"<!--Snippet:Login-->", "<form>"}},
             {"lower case, blanks around the name", {"<!--cs:start:  Menu -->", "m", "<!--cs:end:Menu-->"}, {"Menu"},
              "MENU", {"m"}},
             {"a name given with the other separator", {"<!--CS:START:forms\\a.bcn-->", "x", "<!--CS:END:forms\\a.bcn-->"},
              {"forms\\a.bcn"}, "forms/a.bcn", {"x"}},
             {"a name that has no block", {"<!--CS:START:a.bcn-->", "x", "<!--CS:END:a.bcn-->"}, {"a.bcn"}, "b.bcn", {}},
             {"a name is matched whole: A is not AB",
              {"<!--CS:START:AB-->", "ab", "<!--CS:END:AB-->", "<!--CS:START:A-->", "a", "<!--CS:END:A-->"},
              {"AB", "A"},
              "A",
              {"a"}},
             {"every block of the name, in order, with text around the markers",
              {"x <!--CS:START:n.bcn--> y", "1", "<!--CS:END:n.bcn--> z", "between", "<!--CS:START:n.bcn-->", "2",
               "<!--CS:END:n.bcn-->"},
              {"n.bcn", "n.bcn"},
              "n.bcn",
              {"1", "2"}},
             {"another block's end inside the block is its text",
              {"<!--CS:START:outer-->", "<!--CS:START:inner-->", "i", "<!--CS:END:inner-->", "o", "<!--CS:END:outer-->"},
              {"outer", "inner"},
              "outer",
              {"<!--CS:START:inner-->", "i", "<!--CS:END:inner-->", "o"}},
             {"a start marker without its comment end", {"<!--CS:START:open", "x"}, {"open"}, "open", {"x"}},
             {"no markers", {"<html>", "</html>"}, {}, "a.bcn", {}},
         }) {
        const TStringList page = Lines(c.Page);
        TStringList listed;
        listed.Add("left over");
        EXPECT_EQ(ListSnippetLines(page, listed), static_cast<int>(c.Listed.size())) << c.What;
        EXPECT_EQ(listed.ToVector(), c.Listed) << c.What;
        EXPECT_EQ(CountSnippetLines(page), static_cast<int>(c.Listed.size())) << c.What;
        TStringList extracted;
        extracted.Add("left over");
        EXPECT_EQ(ExtractSnippetLines(page, c.Extract, extracted), !c.Extracted.empty()) << c.What;
        EXPECT_EQ(extracted.ToVector(), c.Extracted) << c.What;
    }
}

// The file readers read the page as text, whatever its line ends, and say why a page cannot be read.
TEST(SnippetMarkers, TheReadersReadFiles)
{
    const std::string page = TestSandbox::WriteFile(
        "page.html", "<p>\n<!--CS:START:a.bcn-->\r\nA\r<!--CS:END:a.bcn-->\n<!--cs:start:b.bcn-->\n");
    TStringList list;
    EXPECT_EQ(ListSnippets(page, list), 2);
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a.bcn", "b.bcn"}));
    EXPECT_EQ(CountSnippets(page), 2);
    EXPECT_TRUE(ExtractSnippet(page, "a.bcn", list));
    EXPECT_EQ(list.ToVector(), std::vector<std::string>{"A"});

    const std::string missing = TestSandbox::Folder() + "missing.html";
    EXPECT_THROW(CountSnippets(missing), EInOutError);
    EXPECT_THROW(ListSnippets(missing, list), EInOutError);
    EXPECT_THROW(ExtractSnippet(missing, "a.bcn", list), EInOutError);
}
