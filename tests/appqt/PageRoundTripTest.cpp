// Real-shaped pages opened with the default settings and saved: the file on disk changes only
// where the load pipeline's rules say (tag and attribute names, tabs and indentation of markup
// lines, the META GENERATOR line, Pretty HTML's paragraph and line-break rules), keeps its line
// ends, and a page already in that form comes back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MainWindowFixture.h"
#include "app/MarkupScanner.h"
#include "app/qt/MessagesForm.h"
#include "platform/AppPaths.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"
#include "app/KivUtils.h"
#include "platform/CodePage.h"
#include "support/TestSandbox.h"

namespace {

std::string Fixture(const std::string& Name) { return ReadFileBytes(std::string(ORVANE_TEST_DATA "/pages/") + Name); }

std::string Replace(std::string Text, const std::string& From, const std::string& To)
{
    for (size_t p = Text.find(From); p != std::string::npos; p = Text.find(From, p + To.size()))
        Text.replace(p, From.size(), To);
    return Text;
}

// Every piece of the page whose bytes matter (values, script, style and text-area content,
// comments, server blocks, PRE text), in order, leaving out the META GENERATOR lines whose
// values the pipeline rewrites on purpose.
std::vector<std::string> KeptContent(const std::string& Bytes)
{
    std::vector<std::string> kept;
    TMarkupScanner scanner;
    TMarkupLine scan;
    for (const std::string_view line : TStrings::SplitLines(Bytes)) {
        scanner.ScanLine(line, scan);
        if (UpperCase(line).find("GENERATOR") != std::string::npos)
            continue;
        for (const TMarkupSpan& span : scan.Kept)
            kept.emplace_back(line.substr(span.Begin, span.End - span.Begin));
    }
    return kept;
}

class PageRoundTrip : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // "The executable" carries the version block of this test binary, for the META line.
        std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe"), AppPaths::ExeName());
        Version = GetFileVersionString(AppPaths::ExeName(), 2);
        ASSERT_FALSE(Version.empty());
    }
    // Opens the page as a user does, saves it without an edit, and gives back the bytes on disk.
    std::string OpenAndSave(const std::string& Name, const std::string& Bytes, bool WantModified)
    {
        const std::string page = TestSandbox::WriteFile("site/" + Name, Bytes);
        Restart({page});
        EXPECT_EQ(Editor().Modified(), WantModified) << Name;
        Trigger("Save1");
        EXPECT_FALSE(Editor().Modified()) << Name;
        return ReadFileBytes(page);
    }

    std::string Version;
};

}  // namespace

TEST_F(PageRoundTrip, APageInTheProgramsFormComesBackByteForByte)
{
    const std::string clean = Replace(Fixture("clean.html"), "{{VERSION}}", Version);
    EXPECT_EQ(OpenAndSave("clean.html", clean, false), clean);
    // Nothing changed on opening: the one message names the page's encoding (it declares UTF-8).
    ASSERT_NE(frmMessages, nullptr);
    EXPECT_EQ(frmMessages->Memo().Lines().ToVector(),
              std::vector<std::string>{"clean.html is UTF-8: its bytes are kept, and characters outside ASCII are "
                                       "shown and typed as Windows-1252"});
    // The same page with CR LF line ends, and with a last line end.
    const std::string crlf = Replace(clean, "\n", "\r\n") + "\r\n";
    EXPECT_EQ(OpenAndSave("crlf.html", crlf, false), crlf);
}

TEST_F(PageRoundTrip, PagesChangeOnlyWhereTheRulesSay)
{
    struct Case {
        const char* Fixture;
        const char* Expected;
        // The "</P>" that closes a paragraph goes in as written, and is put in the page's tag
        // case only at the next opening.
        bool ClosesParagraphs;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"mixed.html", "mixed.saved.html", true},
             {"page.php", "page.saved.php", false},
         }) {
        const std::string original = Fixture(c.Fixture);
        const std::string saved = OpenAndSave(c.Fixture, original, true);
        EXPECT_EQ(saved, Replace(Fixture(c.Expected), "{{VERSION}}", Version)) << c.Fixture;
        EXPECT_EQ(KeptContent(saved), KeptContent(original)) << c.Fixture;
        // Line ends as the file had them.
        const bool crlf = original.find("\r\n") != std::string::npos;
        EXPECT_EQ(saved.find(crlf ? "\n" : "\r"), crlf ? saved.find("\r\n") + 1 : std::string::npos) << c.Fixture;
        // Opened again, the saved page is in the program's form.
        const std::string again = Replace(saved, "</P>", "</p>");
        EXPECT_EQ(OpenAndSave(c.Fixture, saved, c.ClosesParagraphs), again) << c.Fixture;
        EXPECT_EQ(OpenAndSave(c.Fixture, again, false), again) << c.Fixture;
    }
}

// A page whose paragraphs, list items, options and table cells leave their end tags out, as most
// pages do, opened with the default settings: every line stands at the depth of its nesting, and
// the page's end tag at column 1, however long the page is.
TEST_F(PageRoundTrip, ElementsLeftOpenDoNotIndentTheRestOfThePage)
{
    // Each line of the page with its nesting.
    const std::vector<std::pair<std::string, int>> section = {
        {"<div>", 0},
        {"<p>Text of a paragraph", 1},
        {"<ul>", 1},
        {"<li>one", 2},
        {"<li>two", 2},
        {"</ul>", 1},
        {"<p>Another paragraph", 1},
        {"<table>", 1},
        {"<tr><td>a<td>b", 2},
        {"<tr><td>c<td>d", 2},
        {"</table>", 1},
        {"<form>", 1},
        {"<select name=s>", 2},
        {"<option>x", 3},
        {"<option>y", 3},
        {"</select>", 2},
        {"</form>", 1},
        {"</div>", 0},
    };
    std::map<std::string, int> nesting = {{"</P>", 0}, {"", 0}};
    std::string page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html>\n<head>\n<title>T</title>\n"
                       "</head>\n<body>\n";
    nesting["<title>T</title>"] = 1;
    for (const char* top : {"<html>", "<head>", "</head>", "<body>", "</body>", "</html>"})
        nesting[top] = 0;
    for (int k = 0; k < 200; ++k)
        for (const auto& [line, depth] : section) {
            page += line + "\n";
            nesting[line] = depth;
        }
    page += "</body>\n</html>\n";
    Restart({Page("site/open.html", page)});
    const std::vector<std::string> lines = Text();
    ASSERT_GT(lines.size(), 200u * section.size());
    EXPECT_EQ(lines.back(), "</html>");
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t indent = std::min(lines[i].find_first_not_of(' '), lines[i].size());
        const std::string text = lines[i].substr(indent);
        const auto known = nesting.find(text);
        if (known == nesting.end())
            continue;
        ASSERT_EQ(indent, static_cast<size_t>(known->second) * 2) << "line " << i + 1 << ": " << lines[i];
    }
}

// An XHTML page keeps its META GENERATOR tag an empty element, so that it still reads as XML; and
// a paragraph tag in the middle of a line of running text does not get a "</P>" put in front of it.
TEST_F(PageRoundTrip, AnXhtmlPageStaysXml)
{
    const std::string page =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\n<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
        "<meta name=\"generator\" content=\"Docutils 0.14: http://docutils.sourceforge.net/\" />\n"
        "<title>T</title>\n</head>\n<body>\n<div class=\"document\">\n"
        "<p>Experimental features leave the experimental status typically either by\n"
        "graduating to stable, or are removed.</p></div><p></p>\n</body>\n</html>\n";
    const std::string saved = OpenAndSave("manual.html", page, true);
    EXPECT_EQ(saved, Replace(page, "<meta name=\"generator\" content=\"Docutils 0.14: http://docutils.sourceforge.net/\" />",
                             "<meta name=\"GENERATOR\" content=\"Orvane - Version " + Version + "\" />"));
}
