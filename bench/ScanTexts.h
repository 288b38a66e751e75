/*
 * Builds pseudo-random source text in memory, line by line: LangText for one language, PageText
 * for HTML with script and style blocks between the lines. Each line function makes one draw for
 * the shape of the line and more for the words and numbers in it, then returns it without a line
 * end, which the two text functions add. The generator passed by reference is the only state, so
 * an added or removed draw shifts the text after it. A string or block comment opened in a line
 * also ends there.
 */
#pragma once

// The generated files that the scan benchmarks and the peer benchmark share: the same seed gives
// the same text on every run, so figures of different benchmarks are taken on the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "TextGen.h"

namespace ScanTexts {

// The single-language files, in this order.
inline constexpr const char* LangNames[] = {"html", "css", "js", "vbs", "perl", "php"};
// Must equal the number of names above. It also sizes the function table in LangText, where a
// missing entry would be a null pointer and an extra one would not compile.
inline constexpr int LangCount = 6;

class TLangGen : public TTextGen {
public:
    using TTextGen::TTextGen;
    std::string Word()
    {
        // Each entry is a plain lower-case word, so it fits wherever a line puts it: as variable,
        // selector, file name or text. Changing the list changes the LangText files.
        static const char* const words[] = {"value", "index", "title", "item", "count", "name", "total", "data",
                                            "result", "offset", "width", "colour", "page", "link", "node"};
        return Of(words);
    }
};

inline std::string HtmlLine(TLangGen& G)
{
    static const char* const tags[] = {"p", "td", "div", "span", "a", "li", "b", "font", "h2", "table", "tr"};
    // With an even draw from 0 to 7 the default takes half the lines, and the comment, link, cell
    // and server script lines take an eighth each.
    switch (G.Pick(8)) {
    case 0:
        return "<!-- " + G.Word() + " " + G.Word() + " section " + G.Number() + " -->";
    case 1:
        return "<a href=\"" + G.Word() + "/" + G.Word() + ".html\" target=_blank>" + G.Word() + " " + G.Word() +
               "</a>";
    case 2:
        return "  <td align=center width=" + G.Number() + " bgcolor=\"#336699\">" + G.Word() + "</td>";
    case 3:
        return "<% Response.Write(" + G.Word() + ") %> &nbsp;" + G.Word();
    default: {
        // Kept in a variable because it is written twice: a second draw could open the element as
        // td and close it as li.
        const std::string tag = G.Of(tags);
        return "<" + tag + " class=\"" + G.Word() + "\">The " + G.Word() + " &amp; the " + G.Word() + " of " +
               G.Number() + " items &copy; " + G.Word() + "</" + tag + ">";
    }
    }
}

inline std::string CssLine(TLangGen& G)
{
    switch (G.Pick(6)) {
    case 0:
        return "/* " + G.Word() + " " + G.Word() + " rules */";
    case 1:
        return "." + G.Word() + " { font-family: Arial, sans-serif; font-size: " + G.Number() + "px; }";
    case 2:
        return "  margin: " + G.Number() + "px 1.5em; padding: 0 " + G.Number() + "pt;";
    case 3:
        // The std::string makes the + join text, as two plain character pointers cannot be added.
        // The colour comes out as #336699 or #3366CC.
        return "  color: #3366" + std::string(G.Pick(2) ? "99" : "CC") + "; background: url('" + G.Word() + ".gif');";
    default:
        return "#" + G.Word() + " a:hover { text-decoration: none; line-height: " + G.Number() + "%; }";
    }
}

inline std::string JsLine(TLangGen& G)
{
    switch (G.Pick(7)) {
    case 0:
        return "// " + G.Word() + " " + G.Word() + " for the " + G.Word();
    case 1:
        return "  var " + G.Word() + " = document.forms[0]." + G.Word() + ".value;";
    case 2:
        return "  if (" + G.Word() + " >= " + G.Number() + " && " + G.Word() + " != 1.5e3) { " + G.Word() +
               " += 1; }";
    case 3:
        return "  window.status = \"" + G.Word() + " " + G.Word() + "\" + '" + G.Word() + "';";
    case 4:
        return "/* " + G.Word() + " */ function " + G.Word() + "(a, b) { return Math.max(a, b) * " + G.Number() +
               "; }";
    default:
        return "  for (i = 0; i < " + G.Word() + ".length; i++) " + G.Word() + "[i] = parseInt(" + G.Word() + ");";
    }
}

inline std::string VbsLine(TLangGen& G)
{
    switch (G.Pick(6)) {
    case 0:
        return "' " + G.Word() + " " + G.Word() + " for the " + G.Word();
    case 1:
        return "Dim " + G.Word() + ", " + G.Word() + ", " + G.Word();
    case 2:
        return "If " + G.Word() + " <> " + G.Number() + " Then " + G.Word() + " = #1/1/2000# ' note";
    case 3:
        // VBScript writes a quote inside a string as two. With the words item, page and link this
        // gives item = "page ""link""" and so on: the last three quotes are one doubled quote and
        // the closing one.
        return "  " + G.Word() + " = \"" + G.Word() + " \"\"" + G.Word() + "\"\"\" & " + G.Word() + " & 1.5E2";
    default:
        return "  Call " + G.Word() + "(" + G.Word() + ", " + G.Number() + ") : End If";
    }
}

inline std::string PerlLine(TLangGen& G)
{
    switch (G.Pick(7)) {
    case 0:
        return "# " + G.Word() + " " + G.Word() + " for the " + G.Word();
    case 1:
        return "my ($" + G.Word() + ", @" + G.Word() + ") = (" + G.Number() + ", 1.5e3, 0x1F);";
    case 2:
        return "  print \"" + G.Word() + " \\\"" + G.Word() + "\\\" \" . $" + G.Word() + " if $" + G.Word() +
               " eq '" + G.Word() + "';";
    case 3:
        return "  foreach my $" + G.Word() + " (keys %" + G.Word() + ") { $" + G.Word() + "{$_} .= $ARGV[0]; }";
    case 4:
        // In 1..5 the dots are the range operator, unlike the decimal point of 1.5e3 in case 1.
        return "  $" + G.Word() + " =~ s/" + G.Word() + "/" + G.Word() + "/g; $count += 1..5; # note";
    case 5:
        return "use strict; use vars qw($" + G.Word() + ");";
    default:
        return "sub " + G.Word() + " { return $" + G.Word() + " <=> $" + G.Word() + " || $^W; }";
    }
}

inline std::string PhpLine(TLangGen& G)
{
    switch (G.Pick(7)) {
    case 0:
        return "// " + G.Word() + " " + G.Word() + " for the " + G.Word();
    case 1:
        return "  $" + G.Word() + " = array(" + G.Number() + ", '" + G.Word() + "', \"" + G.Word() + "\");";
    case 2:
        return "  if ($" + G.Word() + " >= " + G.Number() + " && $" + G.Word() + " != 1.5e3) { $" + G.Word() +
               " += 1; }";
    case 3:
        // With cases 0 and 4 this line covers the three PHP comment signs. Its cell tags stand
        // inside strings, so they are PHP text and not HTML.
        return "  echo \"<td>\" . $" + G.Word() + " . \" \\\"" + G.Word() + "\\\"</td>\"; # cell";
    case 4:
        return "/* " + G.Word() + " */ function " + G.Word() + "($a, $b) { return max($a, $b) * " + G.Number() +
               "; }";
    case 5:
        return "  $text = '" + G.Word() + " " + G.Word() + "' . @" + G.Word() + "($" + G.Word() + ");";
    default:
        return "  for ($i = 0; $i < count($" + G.Word() + "); $i++) $" + G.Word() + "[$i] = intval($" +
               G.Word() + ");";
    }
}

// A file of about Size bytes of one language (an index into LangNames), CR LF line ends.
inline std::string LangText(int Lang, size_t Size)
{
    // Each language has its own seed: css, index 1, starts from 43. A longer text of one language
    // begins with the same lines as a shorter one.
    TLangGen g(42 + static_cast<uint32_t>(Lang));
    std::string text;
    text.reserve(Size + 256);
    // The order must match LangNames. Lang is used directly as the index, so callers must pass 0
    // to LangCount - 1.
    std::string (*const lineOf[LangCount])(TLangGen&) = {HtmlLine, CssLine, JsLine, VbsLine, PerlLine, PhpLine};
    std::string (*line)(TLangGen&) = lineOf[Lang];
    // Stops after the first whole line that reaches Size, so the text can be longer by part of a
    // line but never ends inside one. Size 0 gives an empty text.
    while (text.size() < Size) {
        text += line(g);
        text += "\r\n";
    }
    return text;
}

inline std::string PageHtmlLine(TWordGen& G)
{
    switch (G.Pick(6)) {
    case 0:
        return "<!-- " + G.Word() + " " + G.Word() + " section " + G.Number() + " -->";
    case 1:
        return "<a href=\"" + G.Word() + "/" + G.Word() + ".html\" target=_blank>" + G.Word() + "</a> &amp; " +
               G.Word();
    case 2:
        return "  <td align=center width=" + G.Number() + " bgcolor=\"#336699\">" + G.Word() + "</td>";
    case 3:
        return "<p class=\"" + G.Word() + "\">The " + G.Word() + " of " + G.Number() + " items &copy; " + G.Word() +
               "</p>";
    case 4:
        // The handler puts a script call inside a quoted attribute value, so script also appears
        // outside the script elements.
        return "<input type=button value=\"" + G.Word() + "\" onclick=\"" + G.Word() + "(" + G.Number() + ")\">";
    default:
        return "<img src=\"" + G.Word() + ".gif\" width=" + G.Number() + " alt=\"" + G.Word() + "\"><br>";
    }
}

inline std::string PageJsLine(TWordGen& G)
{
    switch (G.Pick(4)) {
    case 0:
        return "  var " + G.Word() + " = document.forms[0]." + G.Word() + ".value; // " + G.Word();
    case 1:
        return "  if (" + G.Word() + " >= " + G.Number() + ") { " + G.Word() + " += 1; }";
    case 2:
        return "  window.status = \"" + G.Word() + " " + G.Word() + "\" + '" + G.Word() + "';";
    default:
        return "  /* " + G.Word() + " */ return Math.max(a, b) * " + G.Number() + ";";
    }
}

inline std::string PageVbsLine(TWordGen& G)
{
    if (G.Pick(2))
        return "  Dim " + G.Word() + ", " + G.Word() + " ' " + G.Word();
    return "  If " + G.Word() + " <> " + G.Number() + " Then " + G.Word() + " = \"" + G.Word() + "\"";
}

inline std::string PageCssLine(TWordGen& G)
{
    if (G.Pick(2))
        return "  ." + G.Word() + " { font-family: Arial; font-size: " + G.Number() + "px; }";
    return "  #" + G.Word() + " a:hover { color: #3366CC; margin: 0 " + G.Number() + "pt; } /* " + G.Word() + " */";
}

// A page of about Size bytes: runs of HTML lines with blocks between them.
inline std::string PageText(size_t Size)
{
    TWordGen g(42);
    std::string text;
    text.reserve(Size + 4096);
    // Size is tested only between rounds, so every script or style block gets its end tag. The
    // text can run over by most of a round, which the 4096 spare bytes are for.
    while (text.size() < Size) {
        // The count is drawn once, when the loop starts: a Pick of 0 to 7 gives 3 to 10 lines. The
        // block loops below count the same way.
        for (size_t n = 3 + g.Pick(8); n > 0; --n)
            text += PageHtmlLine(g) + "\r\n";
        switch (g.Pick(5)) {
        case 0:
            text += "<script language=\"JavaScript\">\r\n";
            for (size_t n = 2 + g.Pick(10); n > 0; --n)
                text += PageJsLine(g) + "\r\n";
            text += "</script>\r\n";
            break;
        case 1:
            text += "<SCRIPT LANGUAGE=VBScript>\r\n";
            for (size_t n = 2 + g.Pick(6); n > 0; --n)
                text += PageVbsLine(g) + "\r\n";
            text += "</SCRIPT>\r\n";
            break;
        case 2:
            text += "<style type=\"text/css\">\r\n";
            for (size_t n = 2 + g.Pick(6); n > 0; --n)
                text += PageCssLine(g) + "\r\n";
            text += "</style>\r\n";
            break;
        case 3:
            // Start tag, code and end tag share one line with HTML on both sides, so the language
            // changes twice within it.
            text += "<p>" + g.Word() + " <script language='jscript'>document.write(" + g.Number() +
                    ");</script> " + g.Word() + "</p>\r\n";
            break;
        default:
            text += "<span style=\"color: red\">" + g.Word() + "</span><style type=text/css>p { margin: 0 }</style>\r\n";
        }
    }
    return text;
}

}  // namespace ScanTexts
