/*
 * Builds a fixed sample page in memory, one string per line without line breaks, with only the
 * site address filled in from a constant.
 */
#include "PreviewPage.h"

std::vector<std::string> PreviewPageLines()
{
    // Held as a std::string because the + joins below need one: two character pointers cannot be
    // added.
    const std::string address = ProductSiteAddress;
    return {
        "<HTML>",
        "<HEAD>  <!-- This is a preview window -->",
        "     <TITLE>Preview</TITLE>",
        "</HEAD>",
        "",
        "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#222222\" LINK=\"#0000FF\" VLINK=\"#00008F\" ALINK=\"#FF0000\">",
        "<BADTAG>",
        "<CENTER>",
        "<TABLE WIDTH=90% BORDER=0 CELLPADDING=0 CELLSPACING=0>",
        "     <TR>",
        "          <TD VALIGN=\"top\">",
        "           <B>Preview</B>",
        "           </TD>",
        "      </TR>",
        "</TABLE>",
        "</CENTER>",
        "",
        "<P>",
        "  Visit Brisel at <A HREF=\"" + address + "\">" + address + "</A>",
        "  &amp; remember to place a \"Made with Brisel\" graphic on your site!",
        "</P>",
        "",
        "</BODY>",
        "</HTML>",
    };
}
