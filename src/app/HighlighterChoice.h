#pragma once

#include <memory>
#include <string>
#include <string_view>

class TINIFontFile;
class TCustomCodeEdit;
class TCustomHighlighter;
class THighlighterAttributes;
class TMultiHighlighter;
class THTMLHighlighter;
class TJScriptHighlighter;
class TCssHighlighter;
class TVBScriptHighlighter;
class TPHPHighlighter;
class TPerlHighlighter;

// Which of the shared highlighters a document gets, by its file name.
enum class THighlighterKind { Css, JScript, Perl, PHP, Multi };

// The test is a substring test on the upper-cased extension (with its dot), first match wins:
// "CSS", "JS", "PL", "PHP", else the page highlighter. So .jsp and .json are JavaScript, .tpl and
// .plx Perl, .php3 PHP; a name without an extension (even under a folder with a dot) is a page.
THighlighterKind HighlighterKindByExt(std::string_view FileName);

// The registry key whose attribute colours every highlighter loads: the HTML highlighter's, the
// one the Options dialog edits.
std::string HighlighterColorsKey();

// The highlighters one main window shares among all its documents: one instance per language and
// the multi-language highlighter that runs the HTML, JavaScript, VBScript and style-sheet ones
// inside pages. It chooses a document's highlighter and applies the editor's look from the
// settings file and the highlighter colours from the registry. Editors that use these
// highlighters must be gone (or have dropped them) before this object is destroyed.
class THighlighterChoice {
public:
    THighlighterChoice();
    ~THighlighterChoice();
    THighlighterChoice(const THighlighterChoice&) = delete;
    THighlighterChoice& operator=(const THighlighterChoice&) = delete;

    TMultiHighlighter& MultiHighlighter1() const { return *FMulti; }
    THTMLHighlighter& HTMLHighlighter1() const { return *FHTML; }
    TJScriptHighlighter& JScriptHighlighter1() const { return *FJScript; }
    TCssHighlighter& CssHighlighter1() const { return *FCss; }
    TVBScriptHighlighter& VBScriptHighlighter1() const { return *FVBScript; }
    TPHPHighlighter& PHPHighlighter1() const { return *FPHP; }
    TPerlHighlighter& PerlHighlighter1() const { return *FPerl; }
    TCustomHighlighter& Highlighter(THighlighterKind Kind) const;

    // Chooses the highlighter by FileName's extension and applies it to Editor.
    void SetHighlighterByExt(TCustomCodeEdit& Editor, std::string_view FileName);
    // Editor's highlighter := H; H loads its colours from the registry (a failure is ignored) and
    // its default attributes take the colours of the HTML highlighter's.
    void ApplyHighlighter(TCustomCodeEdit& Editor, TCustomHighlighter& H);
    // The editor's font, colours, gutter, line numbers and right edge from Settings; then every
    // language highlighter's attributes get the editor background, the registry colours, and the
    // HTML highlighter's colours where the languages share a meaning.
    void ApplyEditorSettings(TCustomCodeEdit& Editor, const TINIFontFile& Settings);

    // Target's foreground, then its background, := Source's.
    static void CopyAttributeColors(THighlighterAttributes& Target, const THighlighterAttributes& Source);

private:
    void LoadColors(TCustomHighlighter& H) const;
    void CopySharedColors();

    std::unique_ptr<THTMLHighlighter> FHTML;
    std::unique_ptr<TJScriptHighlighter> FJScript;
    std::unique_ptr<TCssHighlighter> FCss;
    std::unique_ptr<TVBScriptHighlighter> FVBScript;
    std::unique_ptr<TPHPHighlighter> FPHP;
    std::unique_ptr<TPerlHighlighter> FPerl;
    // Last, so that it goes first: it refers to the language highlighters.
    std::unique_ptr<TMultiHighlighter> FMulti;
};
