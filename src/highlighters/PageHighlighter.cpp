/*
 * Sets up a multi-language highlighter for web pages: HTML is the default, and each scheme pairs a
 * start and an end expression with the highlighter for the text between them.
 */
#include "PageHighlighter.h"

#include <string>

#include "CssHighlighter.h"
#include "HTMLHighlighter.h"
#include "JScriptHighlighter.h"
#include "VBScriptHighlighter.h"
#include "platform/Colors.h"
#include "platform/Font.h"

TPageHighlighter::TPageHighlighter()
    : FHTML(std::make_unique<THTMLHighlighter>()),
      FJScript(std::make_unique<TJScriptHighlighter>()),
      FVBScript(std::make_unique<TVBScriptHighlighter>()),
      FCss(std::make_unique<TCssHighlighter>())
{
    Configure(*this, *FHTML, *FJScript, *FVBScript, *FCss);
}

// Defined here, where the language highlighters are complete types; the header only declares them,
// and unique_ptr needs the full type to delete its object.
TPageHighlighter::~TPageHighlighter() = default;

void TPageHighlighter::Configure(TMultiHighlighter& Multi, THTMLHighlighter& HTML, TJScriptHighlighter& JScript,
                                 TVBScriptHighlighter& VBScript, TCssHighlighter& Css)
{
    struct TSchemeDef {
        const char* Name;
        std::string_view Start;
        std::string_view End;
        TCustomHighlighter* Highlighter;
    };
    // The order must match the scheme constants in the header, as each scheme's index is its place
    // here.
    const TSchemeDef defs[] = {
        {"Javascript", PageJavascriptStartExpr, PageScriptEndExpr, &JScript},
        {"VBScript", PageVBScriptStartExpr, PageScriptEndExpr, &VBScript},
        {"Stylesheets", PageStylesheetsStartExpr, PageStyleEndExpr, &Css},
    };
    Multi.SetDefaultHighlighter(&HTML);
    TgmSchemes& schemes = Multi.Schemes();
    // Emptying the list first lets Configure run again on the same object without doubling the
    // schemes or shifting their indexes.
    schemes.Clear();
    for (const TSchemeDef& d : defs) {
        TgmScheme* s = schemes.Add();
        s->SetSchemeName(d.Name);
        s->SetStartExpr(std::string(d.Start));
        s->SetEndExpr(std::string(d.End));
        s->SetHighlighter(d.Highlighter);
        s->MarkerAttri()->SetBackground(clYellow);
        s->MarkerAttri()->SetForeground(clBlack);
        s->MarkerAttri()->SetStyle(fsBold);
    }
}
