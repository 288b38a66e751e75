/*
 * Checks which highlighter a file name selects and how the settings file and the stored colours
 * reach editors and highlighters. StoreColors writes colours to the registry, and the tests that
 * use it call it before they create the THighlighterChoice, so the colours are in place whichever
 * later step loads them. The editors are declared after the choice whose highlighters they use, so
 * they are destroyed before it. The test with empty settings expects the editor's background
 * everywhere and therefore needs a registry without colours left by another test.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "app/HighlighterChoice.h"
#include "app/IniFontFile.h"
#include "editor/CodeEdit.h"
#include "highlighters/CssHighlighter.h"
#include "highlighters/HTMLHighlighter.h"
#include "highlighters/JScriptHighlighter.h"
#include "highlighters/MultiHighlighter.h"
#include "highlighters/PHPHighlighter.h"
#include "highlighters/PerlHighlighter.h"
#include "highlighters/VBScriptHighlighter.h"
#include "platform/Registry.h"
#include "support/TestSandbox.h"

namespace {

// Gives the kinds readable names, so a failed comparison prints "Perl" and "Multi" instead of enum
// values. A new kind needs its own case here: two kinds without one would both give "?" and
// compare as equal.
const char* KindName(THighlighterKind Kind)
{
    switch (Kind) {
    case THighlighterKind::Css:
        return "Css";
    case THighlighterKind::JScript:
        return "JScript";
    case THighlighterKind::Perl:
        return "Perl";
    case THighlighterKind::PHP:
        return "PHP";
    case THighlighterKind::Multi:
        return "Multi";
    }
    return "?";
}

// Stores the HTML highlighter's colours as the Options dialog does (every attribute), with the
// given attributes changed.
struct TStoredColor {
    // Must equal the attribute's Name() exactly, for example "Reserved word"; StoreColors fails
    // the test on a name it cannot find.
    const char* Attribute;
    TColor Foreground, Background;
    // A set of style flags such as fsBold; 0 means no style. The value replaces the attribute's
    // whole style.
    TFontStyles Style;
};
// Returns void because the ASSERT macros need it. A failed assertion leaves only this function, so
// the calling test is marked as failed but still runs on.
void StoreColors(std::initializer_list<TStoredColor> Colors)
{
    // Attributes that the caller does not name are saved with the values a new highlighter has.
    THTMLHighlighter html;
    for (const TStoredColor& c : Colors) {
        // Reset for each colour, so an unknown name cannot pick up the attribute found for the
        // previous one.
        THighlighterAttributes* attr = nullptr;
        for (int i = 0; i < html.AttrCount(); ++i)
            if (html.Attribute(i)->Name() == c.Attribute)
                attr = html.Attribute(i);
        // Stops before anything is saved, so a misspelt name leaves the registry as it was.
        ASSERT_NE(attr, nullptr) << c.Attribute;
        attr->SetForeground(c.Foreground);
        attr->SetBackground(c.Background);
        attr->SetStyle(c.Style);
    }
    // Saved once, after all changes, under the key that HighlighterColorsKey gives, so that the
    // choice can find the colours there.
    ASSERT_TRUE(html.SaveToRegistry(RegistryRoot::CurrentUser, HighlighterColorsKey()));
}

}  // namespace

// Substring tests on the upper-cased extension, in the order CSS, JS, PL, PHP.
TEST(HighlighterChoice, KindByExtension)
{
    struct Case {
        const char* FileName;
        THighlighterKind Want;
    };
    // The rows include extensions that only contain a language's letters: ".tpl" becomes ".TPL",
    // which holds "PL" and gives Perl, and ".json" holds "JS" and gives JScript. ".pm" holds none
    // of the four texts and falls through to Multi, as does a name without an extension.
    for (const Case& c : std::initializer_list<Case>{
             {"/w/site.css", THighlighterKind::Css},
             {"/w/site.CSS2", THighlighterKind::Css},
             {"/w/app.js", THighlighterKind::JScript},
             {"/w/page.jsp", THighlighterKind::JScript},
             {"/w/data.json", THighlighterKind::JScript},
             {"/w/run.pl", THighlighterKind::Perl},
             {"/w/view.tpl", THighlighterKind::Perl},
             {"/w/tool.plx", THighlighterKind::Perl},
             {"/w/index.php", THighlighterKind::PHP},
             {"/w/index.php3", THighlighterKind::PHP},
             {"/w/index.html", THighlighterKind::Multi},
             {"/w/index.HTM", THighlighterKind::Multi},
             {"/w/Module.pm", THighlighterKind::Multi},
             {"/w/form.cgi", THighlighterKind::Multi},
             {"/w/head.inc", THighlighterKind::Multi},
             {"/w/page.phtml", THighlighterKind::Multi},  // "PHTML" holds no "PHP"
             {"/w/notes.txt", THighlighterKind::Multi},
             {"/w/Makefile", THighlighterKind::Multi},
             {"/w/site.css.d/README", THighlighterKind::Multi},  // a dot in the folder is no extension
             {"/w/my.js/", THighlighterKind::Multi},
         }) {
        EXPECT_STREQ(KindName(HighlighterKindByExt(c.FileName)), KindName(c.Want)) << c.FileName;
    }
}

TEST(HighlighterChoice, ColorsKeyIsTheHtmlHighlighters)
{
    // Pins the exact path. Colours already saved under it would no longer be found if the key
    // changed.
    EXPECT_EQ(HighlighterColorsKey(), "\\Software\\Brisel\\Highlighters\\HTML Document");
}

// A page gets the multi-language highlighter, which runs the shared language highlighters inside
// script and style blocks; other files get the language highlighter itself.
TEST(HighlighterChoice, DocumentsShareTheInstances)
{
    THighlighterChoice choice;
    TCodeEdit page, script;
    choice.SetHighlighterByExt(page, "/w/a.html");
    choice.SetHighlighterByExt(script, "/w/b.js");
    // Compares addresses, not contents: the editor must hold the choice's own object, not a copy
    // with the same colours.
    EXPECT_EQ(page.Highlighter(), &choice.MultiHighlighter1());
    EXPECT_EQ(choice.MultiHighlighter1().DefaultHighlighter(), &choice.HTMLHighlighter1());
    // An assertion that ends the test, since the next lines index the schemes 0 to 2. Their order
    // is fixed: JScript, VBScript, CSS.
    ASSERT_EQ(choice.MultiHighlighter1().Schemes().Count(), 3);
    EXPECT_EQ(choice.MultiHighlighter1().Schemes().Items(0)->Highlighter(), &choice.JScriptHighlighter1());
    EXPECT_EQ(choice.MultiHighlighter1().Schemes().Items(1)->Highlighter(), &choice.VBScriptHighlighter1());
    EXPECT_EQ(choice.MultiHighlighter1().Schemes().Items(2)->Highlighter(), &choice.CssHighlighter1());
    EXPECT_EQ(script.Highlighter(), &choice.JScriptHighlighter1());
    // A second call on the same editor replaces the highlighter it had, as when a file is saved
    // under another extension.
    choice.SetHighlighterByExt(script, "/w/b.pl");
    EXPECT_EQ(script.Highlighter(), &choice.PerlHighlighter1());
    // Detaches both editors while the highlighters still exist.
    page.SetHighlighter(nullptr);
    script.SetHighlighter(nullptr);
}

// Without a settings file the editor keeps its look (right edge 80, no line numbers), and every
// attribute of the six language highlighters gets the editor's background.
TEST(HighlighterChoice, EmptySettingsGiveEveryAttributeTheEditorBackground)
{
    THighlighterChoice choice;
    TCodeEdit editor;
    // Both values differ from the expected 80 and false, so the checks below show that applying
    // empty settings really sets them and does not just leave them alone.
    editor.SetRightEdge(120);
    editor.Gutter().SetShowLineNumbers(true);
    // Taken before the settings are applied: without a stored gutter colour, the gutter has to
    // keep this one.
    const TColor gutter = editor.Gutter().Color();
    // The temporary settings object lives only until the end of this statement, so neither the
    // editor nor the choice may keep a reference to it.
    choice.ApplyEditorSettings(editor, TINIFontFile(TestSandbox::Folder() + "missing.ini"));
    EXPECT_EQ(editor.RightEdge(), 80);
    EXPECT_FALSE(editor.Gutter().ShowLineNumbers());
    EXPECT_EQ(editor.Gutter().Color(), gutter);
    for (TCustomHighlighter* h : std::initializer_list<TCustomHighlighter*>{
             &choice.HTMLHighlighter1(), &choice.JScriptHighlighter1(), &choice.VBScriptHighlighter1(),
             &choice.PHPHighlighter1(), &choice.PerlHighlighter1(), &choice.CssHighlighter1()}) {
        // Without this check a highlighter with no attributes would skip the inner loop and pass
        // untested.
        ASSERT_GT(h->AttrCount(), 0);
        for (int i = 0; i < h->AttrCount(); ++i)
            EXPECT_EQ(h->Attribute(i)->Background(), editor.Color()) << h->LanguageName() << " " << h->Attribute(i)->Name();
    }
}

TEST(HighlighterChoice, SettingsFileGivesTheEditorItsLook)
{
    // Colours are stored as decimal numbers: 15793151 is 0xF0FBFF and 8388608 is 0x800000. The
    // font is a single text of name, colour, size, pitch letter and style letters, so "13,f,b"
    // means size 13, fixed pitch, bold.
    const std::string ini = TestSandbox::WriteFile("look.ini",
                                                   "[Options]\r\nEditorFont=Courier New,clNavy,13,f,b\r\n"
                                                   "EditorBackground=15793151\r\nGutterColor=255\r\n"
                                                   "SelForeColor=65535\r\nSelBackColor=8388608\r\nLineNumbers=1\r\n"
                                                   "GutterWidth=44\r\nRightEdge=100\r\n");
    THighlighterChoice choice;
    TCodeEdit editor;
    choice.ApplyEditorSettings(editor, TINIFontFile(ini));
    EXPECT_EQ(editor.Font().Name(), "Courier New");
    EXPECT_EQ(editor.Font().Size(), 13);
    EXPECT_EQ(editor.Font().Style(), fsBold);
    EXPECT_EQ(editor.Color(), 15793151);
    EXPECT_EQ(editor.Gutter().Color(), 255);
    EXPECT_EQ(editor.SelectedColor().Foreground(), 65535);
    EXPECT_EQ(editor.SelectedColor().Background(), 8388608);
    EXPECT_TRUE(editor.Gutter().ShowLineNumbers());
    EXPECT_EQ(editor.Gutter().Width(), 44);
    EXPECT_EQ(editor.RightEdge(), 100);
    // The background from the file has to reach the highlighters as well, not only the editor; one
    // attribute of one highlighter stands for them here.
    EXPECT_EQ(choice.PerlHighlighter1().CommentAttri()->Background(), 15793151);
}

// The colours stored for the HTML highlighter colour the other languages: its text colour becomes
// their number and string colour, its keyword and symbol colours theirs.
TEST(HighlighterChoice, HtmlColoursReachTheOtherLanguages)
{
    // Each of the four attributes gets its own pair of colours, so a wrong value below shows which
    // HTML attribute it was taken from.
    StoreColors({{"Text", 0x112233, 0x445566, 0},
                 {"Reserved word", 0x0000AA, 0xFFFFFF, fsBold},
                 {"Symbol", 0x00AA00, 0xEEEEEE, 0},
                 {"Unknown word", 0xAA0000, 0xDDDDDD, 0}});
    THighlighterChoice choice;
    TCodeEdit editor;
    choice.ApplyEditorSettings(editor, TINIFontFile(TestSandbox::Folder() + "missing.ini"));
    struct Case {
        const char* What;
        // Points into a highlighter owned by the choice, so it is valid only as long as the choice
        // exists.
        const THighlighterAttributes* Attr;
        TColor Foreground, Background;
    };
    // Traced for one row: "Symbol" is stored as 0x00AA00 on 0xEEEEEE, and the same pair is
    // expected for the VBScript symbol, the PHP variable and the Perl operator. "Unknown word"
    // supplies the invalid attributes of PHP and Perl in the same way.
    for (const Case& c : std::initializer_list<Case>{
             {"html text", choice.HTMLHighlighter1().TextAttri(), 0x112233, 0x445566},
             {"js number", choice.JScriptHighlighter1().NumberAttri(), 0x112233, 0x445566},
             {"js string", choice.JScriptHighlighter1().StringAttri(), 0x112233, 0x445566},
             {"js key", choice.JScriptHighlighter1().KeyAttri(), 0x0000AA, 0xFFFFFF},
             {"vbs symbol", choice.VBScriptHighlighter1().SymbolAttri(), 0x00AA00, 0xEEEEEE},
             {"css number", choice.CssHighlighter1().NumberAttri(), 0x112233, 0x445566},
             {"php variable", choice.PHPHighlighter1().VariableAttri(), 0x00AA00, 0xEEEEEE},
             {"php invalid", choice.PHPHighlighter1().InvalidSymbolAttri(), 0xAA0000, 0xDDDDDD},
             {"perl operator", choice.PerlHighlighter1().OperatorAttri(), 0x00AA00, 0xEEEEEE},
             {"perl invalid", choice.PerlHighlighter1().InvalidAttri(), 0xAA0000, 0xDDDDDD},
         }) {
        EXPECT_EQ(c.Attr->Foreground(), c.Foreground) << c.What;
        EXPECT_EQ(c.Attr->Background(), c.Background) << c.What;
    }
    // Styles are not copied.
    EXPECT_EQ(choice.JScriptHighlighter1().NumberAttri()->Style(), 0);
}

// A highlighter applied to an editor loads the stored colours and takes the HTML highlighter's
// colours for its default attributes (comment, identifier, keyword, blanks).
TEST(HighlighterChoice, ApplyHighlighterCopiesTheDefaultAttributes)
{
    StoreColors({{"Comment", 0x808080, 0xF0F0F0, 0}});
    THighlighterChoice choice;
    TCodeEdit editor;
    // The HTML highlighter goes first, because its attributes are the source of the copies checked
    // further down.
    choice.ApplyHighlighter(editor, choice.HTMLHighlighter1());
    EXPECT_EQ(choice.HTMLHighlighter1().CommentAttri()->Foreground(), 0x808080) << "loaded from the registry";
    // Changed in memory only and not saved. The registry still holds 0x808080, so finding 0x010203
    // in the CSS highlighter proves that the colour came from the live HTML highlighter.
    choice.HTMLHighlighter1().CommentAttri()->SetForeground(0x010203);
    choice.HTMLHighlighter1().CommentAttri()->SetBackground(0x040506);
    choice.ApplyHighlighter(editor, choice.CssHighlighter1());
    EXPECT_EQ(editor.Highlighter(), &choice.CssHighlighter1());
    EXPECT_EQ(choice.CssHighlighter1().CommentAttri()->Foreground(), 0x010203);
    EXPECT_EQ(choice.CssHighlighter1().CommentAttri()->Background(), 0x040506);
    // The multi-language highlighter has no default attributes: nothing to copy, no failure.
    choice.ApplyHighlighter(editor, choice.MultiHighlighter1());
    // The editor must still receive this highlighter, although no colours are copied to it.
    EXPECT_EQ(editor.Highlighter(), &choice.MultiHighlighter1());
    editor.SetHighlighter(nullptr);
}
