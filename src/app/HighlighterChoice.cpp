/*
 * Picks a syntax highlighter for a file from its extension and keeps the colours of the different
 * languages in line with those of HTML. One object owns a highlighter per language plus a combined
 * one, and hands editors references to them, so a colour change reaches every editor that uses the
 * same highlighter. ApplyEditorSettings puts stored settings into an editor and recolours the
 * single-language highlighters; SetHighlighterByExt then attaches the one that suits a file.
 * Attaching copies colours from the HTML highlighter as they stand at that moment, so the settings
 * should have been applied first.
 */
#include "HighlighterChoice.h"

#include "IniFontFile.h"
#include "Settings.h"
#include "editor/CustomCodeEdit.h"
#include "highlighters/CssHighlighter.h"
#include "highlighters/HTMLHighlighter.h"
#include "highlighters/JScriptHighlighter.h"
#include "highlighters/MultiHighlighter.h"
#include "highlighters/PHPHighlighter.h"
#include "highlighters/PageHighlighter.h"
#include "highlighters/PerlHighlighter.h"
#include "highlighters/VBScriptHighlighter.h"
#include "platform/CodePage.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"

// The test is for a part of the extension, not the whole, and the first hit wins. So "a.php3"
// gives PHP, "a.json" gives JScript and "a.tpl" gives Perl, since ".TPL" holds "PL". No extension,
// or one that matches nothing, gives Multi.
THighlighterKind HighlighterKindByExt(std::string_view FileName)
{
    const std::string ext = UpperCase(ExtractFileExt(FileName));
    const auto has = [&](std::string_view Part) { return ext.find(Part) != std::string::npos; };
    if (has("CSS"))
        return THighlighterKind::Css;
    if (has("JS"))
        return THighlighterKind::JScript;
    if (has("PL"))
        return THighlighterKind::Perl;
    if (has("PHP"))
        return THighlighterKind::PHP;
    return THighlighterKind::Multi;
}

// The language name comes from a temporary HTML highlighter. LoadColors passes this one key for
// every language, so they all read the same stored colours.
std::string HighlighterColorsKey()
{
    return std::string("\\Software\\Brisel\\Highlighters\\") + THTMLHighlighter().LanguageName();
}

THighlighterChoice::THighlighterChoice()
    : FHTML(std::make_unique<THTMLHighlighter>()),
      FJScript(std::make_unique<TJScriptHighlighter>()),
      FCss(std::make_unique<TCssHighlighter>()),
      FVBScript(std::make_unique<TVBScriptHighlighter>()),
      FPHP(std::make_unique<TPHPHighlighter>()),
      FPerl(std::make_unique<TPerlHighlighter>()),
      FMulti(std::make_unique<TMultiHighlighter>())
{
    // The combined highlighter is set up with the very objects owned here, not with separate ones;
    // PHP and Perl are not among them.
    TPageHighlighter::Configure(*FMulti, *FHTML, *FJScript, *FVBScript, *FCss);
}

THighlighterChoice::~THighlighterChoice() = default;

// The reference is to an object this class owns, so it must not be used after the
// THighlighterChoice is gone.
TCustomHighlighter& THighlighterChoice::Highlighter(THighlighterKind Kind) const
{
    switch (Kind) {
    case THighlighterKind::Css:
        return *FCss;
    case THighlighterKind::JScript:
        return *FJScript;
    case THighlighterKind::Perl:
        return *FPerl;
    case THighlighterKind::PHP:
        return *FPHP;
    case THighlighterKind::Multi:
        break;
    }
    // Reached for Multi, and for a value outside the enumeration too.
    return *FMulti;
}

void THighlighterChoice::SetHighlighterByExt(TCustomCodeEdit& Editor, std::string_view FileName)
{
    ApplyHighlighter(Editor, Highlighter(HighlighterKindByExt(FileName)));
}

void THighlighterChoice::LoadColors(TCustomHighlighter& H) const
{
    // Colours that cannot be read leave the attributes as they are.
    try {
        H.LoadFromRegistry(RegistryRoot::CurrentUser, HighlighterColorsKey());
    } catch (const Exception&) {
    }
}

void THighlighterChoice::ApplyHighlighter(TCustomCodeEdit& Editor, TCustomHighlighter& H)
{
    Editor.SetHighlighter(&H);
    LoadColors(H);
    // Runs after LoadColors, so the HTML colours win for these five kinds. An index for which
    // either highlighter has no attribute is skipped; when H is the HTML highlighter itself, the
    // copy changes nothing.
    for (const int index : {HL_ATTR_DEFAULT_WHITESPACE, HL_ATTR_DEFAULT_COMMENT, HL_ATTR_DEFAULT_IDENTIFIER,
                            HL_ATTR_DEFAULT_KEYWORD, HL_ATTR_DEFAULT_STRING}) {
        THighlighterAttributes* target = H.DefaultAttribute(index);
        const THighlighterAttributes* source = FHTML->DefaultAttribute(index);
        if (target && source)
            CopyAttributeColors(*target, *source);
    }
}

// Only the two colours are carried over; the target's other properties stay its own.
void THighlighterChoice::CopyAttributeColors(THighlighterAttributes& Target, const THighlighterAttributes& Source)
{
    Target.SetForeground(Source.Foreground());
    Target.SetBackground(Source.Background());
}

void THighlighterChoice::ApplyEditorSettings(TCustomCodeEdit& Editor, const TINIFontFile& Settings)
{
    // Starts from the editor's present font, and the colour reads below likewise pass the present
    // value as the default.
    TFont font(Editor.Font());
    Settings.ReadFont(SOptionsSection, SEditorFontKey, font);
    const TColor background = Settings.ReadInteger(SOptionsSection, SEditorBackgroundKey, Editor.Color());
    Editor.SetColor(background);
    Editor.Gutter().SetColor(Settings.ReadInteger(SOptionsSection, SGutterColorKey, Editor.Gutter().Color()));
    Editor.SelectedColor().SetForeground(
        Settings.ReadInteger(SOptionsSection, SSelForeColorKey, Editor.SelectedColor().Foreground()));
    Editor.SelectedColor().SetBackground(
        Settings.ReadInteger(SOptionsSection, SSelBackColorKey, Editor.SelectedColor().Background()));
    Editor.Gutter().SetShowLineNumbers(LineNumbersSetting.Read(Settings));
    Editor.Gutter().SetWidth(GutterWidthSetting.Read(Settings, Editor.Gutter().Width()));
    Editor.SetRightEdge(RightEdgeSetting.Read(Settings));
    Editor.SetFont(font);

    for (TCustomHighlighter* h : std::initializer_list<TCustomHighlighter*>{
             FHTML.get(), FJScript.get(), FVBScript.get(), FPHP.get(), FPerl.get(), FCss.get()}) {
        // The editor's background goes into every attribute first, so that colours loaded
        // afterwards can replace it. When loading fails, this background remains.
        for (int i = 0, n = h->AttrCount(); i < n; ++i)
            h->Attribute(i)->SetBackground(background);
        LoadColors(*h);
    }
    // Must follow the loop, which would otherwise overwrite the copied colours with each
    // language's own.
    CopySharedColors();
    Editor.Invalidate();
}

void THighlighterChoice::CopySharedColors()
{
    THTMLHighlighter& html = *FHTML;
    struct TCopy {
        THighlighterAttributes* Target;
        THighlighterAttributes* Source;
    };
    // The other languages show numbers and strings in the page text's colour, and keywords,
    // blanks and symbols as the page does, so one set of colours (the one the Options dialog
    // edits) colours every language.
    const TCopy copies[] = {
        {FPHP->InvalidSymbolAttri(), html.UndefKeyAttri()},
        {FPHP->NumberAttri(), html.TextAttri()},
        {FPHP->StringAttri(), html.TextAttri()},
        {FPHP->StringAttri(), html.TextAttri()},
        {FPHP->VariableAttri(), html.SymbolAttri()},
        {FJScript->NumberAttri(), html.TextAttri()},
        {FJScript->StringAttri(), html.TextAttri()},
        {FJScript->KeyAttri(), html.KeyAttri()},
        {FJScript->SpaceAttri(), html.SpaceAttri()},
        {FJScript->SymbolAttri(), html.SymbolAttri()},
        {FPerl->NumberAttri(), html.TextAttri()},
        {FPerl->StringAttri(), html.TextAttri()},
        {FPerl->VariableAttri(), html.SymbolAttri()},
        {FPerl->InvalidAttri(), html.UndefKeyAttri()},
        {FPerl->OperatorAttri(), html.SymbolAttri()},
        {FPerl->PragmaAttri(), html.SymbolAttri()},
        {FCss->NumberAttri(), html.TextAttri()},
        {FCss->StringAttri(), html.TextAttri()},
        {FCss->KeyAttri(), html.KeyAttri()},
        {FCss->SpaceAttri(), html.SpaceAttri()},
        {FVBScript->NumberAttri(), html.TextAttri()},
        {FVBScript->StringAttri(), html.TextAttri()},
        {FVBScript->KeyAttri(), html.KeyAttri()},
        {FVBScript->SpaceAttri(), html.SpaceAttri()},
        {FVBScript->SymbolAttri(), html.SymbolAttri()},
    };
    // Every source is an HTML attribute and no target is, so the order of the rows does not
    // matter. The pointers are used unchecked: a new row must name attributes that exist.
    for (const TCopy& c : copies)
        CopyAttributeColors(*c.Target, *c.Source);
}
