#pragma once

#include <cstddef>
#include <string>

#include "TextGen.h"

// How a generated page writes the elements whose end tags HTML lets a page leave out.
enum class TEndTags {
    All,          // every element closed
    LeftOut,      // paragraphs, list items, options and table cells left open, as most pages have them
};

// A page of about Size bytes as another editor may have written it: a head with that editor's
// META line, then sections of tables, paragraphs, lists, forms and script blocks, tags in
// capitals, indented with tabs, CR LF line ends. Opening it converts every tag and re-indents
// every line.
inline std::string GeneratedPage(size_t Size, TEndTags EndTags = TEndTags::All)
{
    class Gen : public TTextGen {
    public:
        using TTextGen::TTextGen;
        std::string Word()
        {
            static const char* const words[] = {"Value", "Index",  "Title",  "Item",  "Count",  "Name", "Total",
                                                "Data",  "Result", "Offset", "Width", "Colour", "Page", "Link"};
            return Of(words);
        }
    };
    const bool all = EndTags == TEndTags::All;
    const auto end = [all](const char* Tag) { return all ? std::string(Tag) : std::string(); };
    Gen g(7);
    std::string text =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
        "\t<META NAME=\"GENERATOR\" CONTENT=\"Other Editor 2.0\">\r\n"
        "\t<TITLE>Generated Page</TITLE>\r\n</HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\n";
    text.reserve(Size + 4096);
    while (text.size() < Size) {
        text += "<DIV CLASS=\"" + g.Word() + "\">\r\n\t<H2>" + g.Word() + " " + g.Number() + "</H2>\r\n";
        text += "\t<TABLE WIDTH=\"100%\" BORDER=0 CELLPADDING=" + g.Number() + ">\r\n";
        for (size_t n = 2 + g.Pick(6); n > 0; --n)
            text += "\t\t<TR><TD ALIGN=LEFT VALIGN=TOP>\t" + g.Word() + " " + g.Word() + end("</TD>") + "<TD WIDTH=" +
                    g.Number() + ">" + g.Number() + end("</TD>") + "</TR>\r\n";
        text += "\t</TABLE>\r\n";
        text += "\t<P CLASS=\"Text\">The " + g.Word() + " of <A HREF=\"" + g.Word() + ".html\">" + g.Word() +
                "</A> is " + g.Number() + ".<BR>\r\n\t" + g.Word() + " <B>" + g.Word() + "</B> " + g.Word() +
                "\r\n" + (all ? "\t</P>\r\n" : "");
        text += "\t<UL>\r\n";
        for (size_t n = 1 + g.Pick(4); n > 0; --n)
            text += "\t\t<LI><A HREF=\"#" + g.Word() + "\">" + g.Word() + " " + g.Number() + "</A>" + end("</LI>") +
                    "\r\n";
        text += "\t</UL>\r\n";
        if (!all) {
            text += "\t<P>" + g.Word() + " " + g.Word() + " " + g.Number() + "\r\n";
            if (g.Pick(2) == 0) {
                text += "\t<FORM ACTION=\"" + g.Word() + ".cgi\">\r\n\t<SELECT NAME=\"" + g.Word() + "\">\r\n";
                for (size_t n = 2 + g.Pick(5); n > 0; --n)
                    text += "\t\t<OPTION VALUE=\"" + g.Number() + "\">" + g.Word() + "\r\n";
                text += "\t</SELECT>\r\n\t</FORM>\r\n";
            }
        }
        if (g.Pick(3) == 0) {
            text += "<SCRIPT LANGUAGE=\"JavaScript\">\r\n";
            for (size_t n = 2 + g.Pick(6); n > 0; --n)
                text += "\tvar " + g.Word() + " = document.forms[0]." + g.Word() + ".value + " + g.Number() + ";\r\n";
            text += "</SCRIPT>\r\n";
        }
        text += "</DIV>\r\n";
    }
    return text + "</BODY>\r\n</HTML>\r\n";
}
