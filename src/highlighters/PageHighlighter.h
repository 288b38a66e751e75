#pragma once

#include <memory>
#include <string_view>

#include "MultiHighlighter.h"

class TCssHighlighter;
class THTMLHighlighter;
class TJScriptHighlighter;
class TVBScriptHighlighter;

// The expressions of the page schemes. A SCRIPT tag opens a Javascript block when its LANGUAGE
// attribute names JavaScript or JScript, a VBScript block when it names VBScript; a STYLE tag
// opens a Stylesheets block when its TYPE is text/css. "</script>" closes either script block.
inline constexpr std::string_view PageJavascriptStartExpr =
    R"(<[^>]*[Ss][Cc][Rr][Ii][Pp][Tt][^>]+[lL][Aa][Nn][Gg][Uu][Aa][Gg][Ee][^>]*[=][^>]*[\'\"]?[Jj]([Aa][Vv][Aa])?[Ss][Cc][Rr][Ii][Pp][Tt][^>]*[\'\"]?[^>]*>)";
inline constexpr std::string_view PageVBScriptStartExpr =
    R"(<[^>]*[Ss][Cc][Rr][Ii][Pp][Tt][^>]+[lL][Aa][Nn][Gg][Uu][Aa][Gg][Ee][^>]*[=][^>]*[\'\"]?[Vv][Bb][Ss][Cc][Rr][Ii][Pp][Tt][^>]*[\'\"]?[^>]*>)";
inline constexpr std::string_view PageStylesheetsStartExpr =
    R"(<[Ss][Tt][Yy][Ll][Ee][^>]+[Tt][Yy][Pp][Ee][^>]*[=][^>]*[\'\"]?[Tt][Ee][Xx][Tt][\/][Cc][Ss][Ss][^>]*[\'\"]?[^>]*>)";
inline constexpr std::string_view PageScriptEndExpr = R"(</[sS][cC][rR][iI][pP][tT]>)";
inline constexpr std::string_view PageStyleEndExpr = R"(</[sS][Tt][Yy][Ll][Ee]>)";

// The multi-language highlighter as the application configures every page: the HTML highlighter
// by default, and the schemes Javascript (0), VBScript (1) and Stylesheets (2), whose markers are
// bold black on yellow. This one owns its language highlighters (the tools use it); the
// application, which shares its language highlighters with documents of other types, applies the
// same configuration to its own instances with Configure.
class TPageHighlighter final : public TMultiHighlighter {
public:
    enum : int { JavascriptScheme = 0, VBScriptScheme = 1, StylesheetsScheme = 2 };

    TPageHighlighter();
    ~TPageHighlighter() override;

    static void Configure(TMultiHighlighter& Multi, THTMLHighlighter& HTML, TJScriptHighlighter& JScript,
                          TVBScriptHighlighter& VBScript, TCssHighlighter& Css);

    THTMLHighlighter& HTMLHighlighter() const { return *FHTML; }
    TJScriptHighlighter& JScriptHighlighter() const { return *FJScript; }
    TVBScriptHighlighter& VBScriptHighlighter() const { return *FVBScript; }
    TCssHighlighter& CssHighlighter() const { return *FCss; }

private:
    std::unique_ptr<THTMLHighlighter> FHTML;
    std::unique_ptr<TJScriptHighlighter> FJScript;
    std::unique_ptr<TVBScriptHighlighter> FVBScript;
    std::unique_ptr<TCssHighlighter> FCss;
};
