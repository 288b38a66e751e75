// Update code snippets on a page's bytes: which blocks are rewritten, what stays byte for byte, and
// the page on disk written only when it changes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/SnippetUpdate.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "support/TestSandbox.h"

namespace {

// Snippets by name, as a lookup over a fixed table.
struct Snippets {
    // The transparent std::less<> lets find take the string_view the lookup receives, without
    // building a std::string for each marker name.
    std::map<std::string, std::vector<std::string>, std::less<>> Table;
    TSnippetLookup Lookup()
    {
        // The function keeps this object's address and hands out pointers into Table, so the
        // object must outlive the function, and an entry must not be erased while its lines are in
        // use. nullptr means an unknown name; a known snippet with no lines gives a pointer to an
        // empty vector, which is a different answer.
        return [this](std::string_view Name) -> const std::vector<std::string>* {
            const auto it = Table.find(Name);
            return it == Table.end() ? nullptr : &it->second;
        };
    }
};

struct stat StatOf(const std::string& Path)
{
    // Zeroed first because the result of stat is not checked.
    struct stat st {};
    ::stat(Path.c_str(), &st);
    return st;
}

}  // namespace

TEST(SnippetUpdate, RewritesEveryBlockOfAKnownSnippet)
{
    Snippets s;
    // "outer.bcn" carries a complete block of another snippet, so inserting it puts a second pair
    // of markers inside the first. Its last line, "after", shows which end marker closed the
    // block: had the inner one done so, "after" would be left over outside the block and doubled
    // by the next update.
    s.Table = {{"nav.bcn", {"<!--Snippet:Nav-->", "<a>new</a>"}},
               {"forms/f.bcn", {"F"}},
               {"outer.bcn", {"<!--CS:START:forms/f.bcn-->", "F", "<!--CS:END:forms/f.bcn-->", "after"}}};
    struct Case {
        const char* What;
        std::string Page;
        std::string Want;  // nullptr-like: empty means the page itself
        int Replaced;
    };
    // The expected block has no line break after its end marker, since that break belongs to the
    // page; the cases add it themselves.
    const std::string nav = "<!--CS:START:nav.bcn-->\r\n<!--Snippet:Nav-->\r\n<a>new</a>\r\n<!--CS:END:nav.bcn-->";
    // Read together, the cases show that end markers pair with start markers by nesting, not by
    // name. In the block with "x" opened inside, two starts meet one end, so the outer block never
    // closes and nothing is replaced, although that end names nav.bcn. Case matters for the start
    // marker that opens a block, not for the end marker.
    for (const Case& c : std::initializer_list<Case>{
             {"two blocks of the same snippet",
              "<p>\r\n<!--CS:START:nav.bcn-->\r\nold\r\n<!--CS:END:nav.bcn-->\r\nmid\r\n<!--CS:START:nav.bcn-->\r\n"
              "<!--CS:END:nav.bcn-->\r\n</p>\r\n",
              "<p>\r\n" + nav + "\r\nmid\r\n" + nav + "\r\n</p>\r\n", 2},
             {"a missing snippet leaves its block as it is",
              "<!--CS:START:gone.bcn-->\r\nold\r\n<!--CS:END:gone.bcn-->\r\n<!--CS:START:nav.bcn-->\r\nx\r\n"
              "<!--CS:END:nav.bcn-->\r\n",
              "<!--CS:START:gone.bcn-->\r\nold\r\n<!--CS:END:gone.bcn-->\r\n" + nav + "\r\n", 1},
             {"a start marker in lower case is not rewritten",
              "<!--cs:start:nav.bcn-->\r\nold\r\n<!--CS:END:nav.bcn-->\r\n", "", 0},
             {"a page without markers is untouched", "<html>\n<body>\r\n</body>\r</html>", "", 0},
             {"the page's own line breaks, and its last line without one",
              "a\n<!--CS:START:nav.bcn-->\nold\n<!--CS:END:nav.bcn-->",
              "a\n<!--CS:START:nav.bcn-->\n<!--Snippet:Nav-->\n<a>new</a>\n<!--CS:END:nav.bcn-->", 1},
             {"text before the start and after the end marker stays on its line",
              "<td>x <!--CS:START:forms/f.bcn--> old\r\nold\r\nold <!--cs:end:forms/f.bcn--> y</td>\r\n",
              "<td>x <!--CS:START:forms/f.bcn-->\r\nF\r\n<!--CS:END:forms/f.bcn--> y</td>\r\n", 1},
             {"a block on one line",
              "a<!--CS:START:forms/f.bcn-->old<!--CS:END:forms/f.bcn-->b\r\n",
              "a<!--CS:START:forms/f.bcn-->\r\nF\r\n<!--CS:END:forms/f.bcn-->b\r\n", 1},
             {"the end marker may name another snippet; the new one names the block's",
              "<!--CS:START:forms/f.bcn-->\r\nold\r\n<!--CS:END:other-->\r\n",
              "<!--CS:START:forms/f.bcn-->\r\nF\r\n<!--CS:END:forms/f.bcn-->\r\n", 1},
             {"a start marker without an end marker leaves the rest of the page",
              "<!--CS:START:nav.bcn-->\r\nx\r\n<!--CS:END:nav.bcn-->\r\n<!--CS:START:nav.bcn-->\r\nkeep\r\nthis\r\n",
              nav + "\r\n<!--CS:START:nav.bcn-->\r\nkeep\r\nthis\r\n", 1},
             {"lines outside blocks keep their own line ends",
              "a\rb\n<!--CS:START:forms/f.bcn-->\r\nold\r\n<!--CS:END:forms/f.bcn-->\r\nc\rd\n",
              "a\rb\n<!--CS:START:forms/f.bcn-->\r\nF\r\n<!--CS:END:forms/f.bcn-->\r\nc\rd\n", 1},
             {"a block already up to date is counted but changes nothing",
              "<!--CS:START:forms/f.bcn-->\r\nF\r\n<!--CS:END:forms/f.bcn-->\r\n", "", 1},
             {"a snippet that holds a block stays one block: a second update changes nothing",
              "<!--CS:START:outer.bcn-->\r\nold\r\n<!--CS:END:outer.bcn-->\r\n",
              "<!--CS:START:outer.bcn-->\r\n<!--CS:START:forms/f.bcn-->\r\nF\r\n<!--CS:END:forms/f.bcn-->\r\n"
              "after\r\n<!--CS:END:outer.bcn-->\r\n", 1},
             {"a block opened inside and never closed leaves the rest as it is",
              "<!--CS:START:nav.bcn-->\r\n<!--CS:START:x-->\r\nold\r\n<!--CS:END:nav.bcn-->\r\n", "", 0},
             {"a start marker without the comment's end names nothing",
              "<!--CS:START:nav.bcn\r\nold\r\n<!--CS:END:nav.bcn-->\r\n", "", 0},
         }) {
        const TSnippetUpdateResult r = UpdateSnippetsInText(c.Page, s.Lookup());
        const std::string& want = c.Want.empty() ? c.Page : c.Want;
        EXPECT_EQ(r.Text, want) << c.What;
        EXPECT_EQ(r.Replaced, c.Replaced) << c.What;
        // Changed follows the bytes and Replaced follows the blocks, so a block already up to date
        // gives Replaced 1 with Changed false.
        EXPECT_EQ(r.Changed, want != c.Page) << c.What;
        // Updating again with the same snippets changes nothing more.
        const TSnippetUpdateResult again = UpdateSnippetsInText(r.Text, s.Lookup());
        EXPECT_EQ(again.Text, r.Text) << c.What;
        EXPECT_FALSE(again.Changed) << c.What;
    }
}

// Over generated pages (markers of every kind, in any case, with and without their ends, names
// known and unknown, text around them, mixed line ends): a page with no known snippet keeps its
// bytes, and a second update with the same snippets changes nothing more.
TEST(SnippetUpdate, UpdatingTwiceChangesNothingMore)
{
    Snippets s;
    // Two entries are there for their edge cases. "b.bcn" is known but empty, so its markers end
    // up with nothing between them. "nest.bcn" brings in a block of a.bcn holding "old"; a second
    // update that treated this inner block on its own would turn "old" into "A1", "A2" and break
    // the equality below.
    s.Table = {{"a.bcn", {"A1", "A2"}},
               {"b.bcn", {}},
               {"nest.bcn", {"<!--CS:START:a.bcn-->", "old", "<!--CS:END:a.bcn-->"}}};
    // The start marker without its "-->" and the loose "-->" can meet by chance and form a whole
    // marker, just as "\r" and "\n" can join into one line break.
    const char* const pieces[] = {"<!--CS:START:a.bcn-->", "<!--CS:START:b.bcn-->", "<!--CS:START:nest.bcn-->",
                                  "<!--CS:START:gone.bcn-->", "<!--cs:start:a.bcn-->", "<!--CS:END:a.bcn-->",
                                  "<!--cs:end:b.bcn-->", "<!--CS:END:x-->", "<!--CS:START:a.bcn",
                                  "text", " ", "<p>", "-->", "\r\n", "\n", "\r"};
    // A fixed seed and a plain remainder give the same pages on every run and with every standard
    // library, which the standard distributions do not promise, so a failing page can be produced
    // again.
    std::mt19937 random(2147);
    for (int round = 0; round < 3000; ++round) {
        std::string page;
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i)
            page += pieces[random() % std::size(pieces)];
        const TSnippetUpdateResult once = UpdateSnippetsInText(page, s.Lookup());
        const TSnippetUpdateResult twice = UpdateSnippetsInText(once.Text, s.Lookup());
        ASSERT_EQ(twice.Text, once.Text) << page;
        ASSERT_EQ(twice.Replaced, once.Replaced) << page;
        // With no entries every lookup gives nullptr, so even well-formed blocks must come back
        // byte for byte.
        Snippets empty;
        ASSERT_EQ(UpdateSnippetsInText(page, empty.Lookup()).Text, page);
    }
}

// The snippets of a folder: names resolve inside it only, and each file is read once.
TEST(SnippetUpdate, TheSnippetSourceReadsOnlyInsideItsFolder)
{
    const std::string root = TestSandbox::Folder() + "app/snippets/";
    TestSandbox::WriteFile("app/snippets/nav.bcn", "N1\r\nN2\r\n");
    // The file really exists one level above the root, so the two blocks that name it stay as they
    // are because of their names, not because there is nothing to read.
    TestSandbox::WriteFile("app/secret.txt", "password\r\n");
    TSnippetSource source(root);
    const std::string page = "<!--CS:START:nav.bcn-->\r\n<!--CS:END:nav.bcn-->\r\n"
                             "<!--CS:START:../secret.txt-->\r\n<!--CS:END:../secret.txt-->\r\n"
                             "<!--CS:START:..\\secret.txt-->\r\n<!--CS:END:..\\secret.txt-->\r\n";
    const TSnippetUpdateResult r = UpdateSnippetsInText(page, source.Lookup());
    EXPECT_EQ(r.Replaced, 1);
    EXPECT_EQ(r.Text.find("password"), std::string::npos) << "a traversal name is refused";
    // rfind from position 0 can match only at the start, so this is a "begins with" test.
    EXPECT_EQ(r.Text.rfind("<!--CS:START:nav.bcn-->\r\nN1\r\nN2\r\n<!--CS:END:nav.bcn-->\r\n", 0), 0u);

    // Read once for the whole run: a change made meanwhile does not split the run into two texts.
    TestSandbox::WriteFile("app/snippets/nav.bcn", "changed\r\n");
    // The update above already made the source read nav.bcn, so its first line is still "N1"
    // although the file now says "changed".
    EXPECT_EQ(source.Lines("nav.bcn")->front(), "N1");
    EXPECT_EQ(source.Lines("missing.bcn"), nullptr);

    // Written after the source was made and still found: a file is read when its name is first
    // asked for, not when the source is constructed.
    TestSandbox::WriteFile("app/snippets/empty.bcn", "");
    EXPECT_EQ(source.Lines("empty.bcn")->size(), 0u) << "an empty snippet has no lines";
}

// On disk: a page is written only when its bytes change, through the atomic save (mode kept);
// the count tells blocks, not writes.
TEST(SnippetUpdate, APageIsRewrittenOnlyWhenItChanges)
{
    TestSandbox::WriteFile("app/snippets/nav.bcn", "new\r\n");
    TSnippetSource source(TestSandbox::Folder() + "app/snippets/");
    const std::string page =
        TestSandbox::WriteFile("site/page.html", "<p>\n<!--CS:START:nav.bcn-->\nold\n<!--CS:END:nav.bcn-->\n</p>\n");
    // 0640 differs from the 0644 a new file commonly gets, so finding it again after the save
    // shows that the mode was carried over.
    ASSERT_EQ(::chmod(page.c_str(), 0640), 0);
    bool rewritten = false;
    EXPECT_EQ(UpdateSnippetsInFile(page, source, &rewritten), 1);
    EXPECT_TRUE(rewritten);
    // The snippet file ends its line with CR LF, but the inserted line takes the page's own "\n".
    EXPECT_EQ(ReadFileBytes(page), "<p>\n<!--CS:START:nav.bcn-->\nnew\n<!--CS:END:nav.bcn-->\n</p>\n");
    EXPECT_EQ(StatOf(page).st_mode & 07777, 0640u);

    // Taken after the first rewrite. An atomic save puts a new file in the page's place, which
    // would show as another inode even if the bytes were equal.
    const ino_t inode = StatOf(page).st_ino;
    // rewritten is still true from the first call, so the check below also proves that the call
    // sets it to false when nothing is written.
    EXPECT_EQ(UpdateSnippetsInFile(page, source, &rewritten), 1);
    EXPECT_FALSE(rewritten) << "nothing changed: the page is not written again";
    EXPECT_EQ(StatOf(page).st_ino, inode);

    const std::string plain = TestSandbox::WriteFile("site/plain.html", "<p>\r\n");
    const ino_t plainInode = StatOf(plain).st_ino;
    EXPECT_EQ(UpdateSnippetsInFile(plain, source, &rewritten), 0);
    EXPECT_FALSE(rewritten);
    EXPECT_EQ(StatOf(plain).st_ino, plainInode);

    EXPECT_THROW(UpdateSnippetsInFile(TestSandbox::Folder() + "site/missing.html", source), EInOutError);
}

// Neither list throws for lack of input: an empty or missing project simply has no pages.
TEST(SnippetUpdate, ThePagesOfAProjectAndOfAFolder)
{
    // File2 is left out because it has no folder, and the missing File4 ends the list, so File5 is
    // never reached. The /site pages are not created here; they are listed from the project's text
    // alone.
    const std::string project = TestSandbox::WriteFile(
        "site.bsj", "[ProjectFiles]\r\nFile1=/site/a.html\r\nFile2=bare.html\r\nFile3=/site/b.htm\r\n"
                    "File5=/site/after-a-gap.html\r\n[Project]\r\nSorted=1\r\n");
    EXPECT_EQ(SnippetUpdateProjectPages(project), (std::vector<std::string>{"/site/a.html", "/site/b.htm"}));
    EXPECT_TRUE(SnippetUpdateProjectPages("").empty());
    EXPECT_TRUE(SnippetUpdateProjectPages(TestSandbox::Folder() + "missing.bsj").empty());

    // Made out of order, so the expected result also shows the sorting. The extension counts in
    // any case, and only the last one: "c.html.bak" is no page.
    for (const char* name : {"b.HTML", "a.htm", "c.html.bak", "d.txt", "e.Htm"})
        TestSandbox::WriteFile(std::string("pages/") + name, "x");
    // A folder with a page's extension must not be listed as a page.
    std::filesystem::create_directories(TestSandbox::Folder() + "pages/folder.html");
    const std::string folder = TestSandbox::Folder() + "pages";
    EXPECT_EQ(SnippetUpdateFolderPages(folder),
              (std::vector<std::string>{folder + "/a.htm", folder + "/b.HTML", folder + "/e.Htm"}));
}
