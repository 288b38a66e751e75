#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HTMLParse.h"

namespace {

// Records every reported tag as one line: "open NAME|CONTENTS" or "close NAME|CONTENTS".
struct TagRecorder {
    std::vector<std::string> Tags;
    void Open(const std::string& Name, const std::string& Contents) { Tags.push_back("open " + Name + "|" + Contents); }
    void Close(const std::string& Name, const std::string& Contents) { Tags.push_back("close " + Name + "|" + Contents); }
};

std::vector<std::string> Scan(const std::vector<std::string>& Lines)
{
    THTMLParse parse;
    TagRecorder recorder;
    parse.OnOpenTag = TOnFoundTag::Bind<&TagRecorder::Open>(&recorder);
    parse.OnCloseTag = TOnFoundTag::Bind<&TagRecorder::Close>(&recorder);
    for (const std::string& line : Lines)
        parse.Lines().Add(line);
    EXPECT_FALSE(parse.Execute());
    return recorder.Tags;
}

}  // namespace

TEST(HTMLParse, ExecuteReportsTags)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"two blanks between attributes collapse, the quoted blank stays",
         {"<IMG SRC=\"a b.gif\"  ALT=\"x\">", "text"},
         {"open IMG|SRC=\"a b.gif\" ALT=\"x\""}},
        // The contents start right after the blank that ends the name, so a second blank there stays.
        {"runs of blanks inside quotes are kept", {"<p  a=\"x   y\"   b>"}, {"open p| a=\"x   y\" b"}},
        {"a tag without attributes", {"<br>"}, {"open br|"}},
        {"a closing tag keeps its slash", {"</p>"}, {"close /p|"}},
        {"tags in text order", {"<b>bold</b> <i>x</i>"}, {"open b|", "close /b|", "open i|", "close /i|"}},
        {"a line break inside a tag is a blank", {"<a", "href=\"x.htm\">link</a>"},
         {"open a|href=\"x.htm\"", "close /a|"}},
        {"a less-than sign followed by a blank", {"if (a < b) x = 1;"}, {}},
        {"a less-than sign followed by a blank, a greater-than later", {"if (a < b && c > d) {}"}, {}},
        {"a \"<\" directly followed by \">\"", {"<>"}, {}},
        {"no \">\" after the \"<\"", {"<a href=\"x\""}, {}},
        {"the scan goes on inside the attributes", {"<a title=\"<b>\">"}, {"open a|title=\"<b", "open b|"}},
        {"no lines", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Scan(c.lines), c.want) << c.what;
}

TEST(HTMLParse, UnassignedEventsAreSkipped)
{
    THTMLParse parse;
    TagRecorder recorder;
    parse.OnCloseTag = TOnFoundTag::Bind<&TagRecorder::Close>(&recorder);
    parse.Lines().Add("<p>text</p>");
    EXPECT_FALSE(parse.Execute());
    EXPECT_EQ(recorder.Tags, std::vector<std::string>{"close /p|"});
    EXPECT_FALSE(parse.Validate());
}

TEST(HTMLParse, GetAttribute)
{
    struct Case {
        const char* name;
        const char* contents;
        const char* want;
    };
    const Case cases[] = {
        {"SRC", "SRC=\"a b.gif\" ALT=\"x\"", "a b.gif"},
        {"SRC", "SRC=pic.gif WIDTH=10", "pic.gif"},
        // An unquoted value ends at the first blank, also before a later quoted attribute, and
        // runs to the end when it ends the contents.
        {"SRC", "SRC=pic.gif ALT=\"x\"", "pic.gif"},
        {"SRC", "src=pic.gif", "pic.gif"},
        // Contents are searched upper-cased; the value keeps its case.
        {"HREF", "href=\"Docs/Index.HTM\"", "Docs/Index.HTM"},
        // A substring search: the end of a longer name matches first.
        {"SRC", "DATASRC=\"#db\" SRC=\"pic.gif\"", "#db"},
        {"SRC", "ALT=\"x\"", ""},
        {"SRC", "", ""},
        // Blanks around "=" are not skipped.
        {"SRC", "SRC = \"a.gif\"", ""},
        {"SRC", "SRC=\"\" ALT=\"x\"", ""},
        // A quoted value whose closing quote is missing runs to the end.
        {"HREF", "HREF=\"a b.htm", "a b.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(THTMLParse::GetAttribute(c.name, c.contents), c.want) << c.name << " in " << c.contents;
}

TEST(HTMLParse, AttributeOfAScannedTag)
{
    THTMLParse parse;
    std::string src;
    struct Taker {
        std::string* Src;
        void Open(const std::string& Name, const std::string& Contents)
        {
            if (Name == "IMG")
                *Src = THTMLParse::GetAttribute("SRC", Contents);
        }
    } taker{&src};
    parse.OnOpenTag = TOnFoundTag::Bind<&Taker::Open>(&taker);
    parse.Lines().Add("<p>A picture: <IMG SRC=\"a b.gif\"  ALT=\"x\">");
    parse.Lines().Add("</p>");
    parse.Execute();
    EXPECT_EQ(src, "a b.gif");
}
