#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Reads a page line by line the way a browser splits it into text and tags, so that the steps
// that rewrite a page on opening and saving (tag-case fixing, tab expansion, Pretty HTML, the
// unindent) touch only what they are meant to: the names of tags and attributes, the indentation
// of lines of markup. Everything whose bytes matter to the page is left alone: attribute values,
// the content of script, style and text-area elements, comments, server blocks ("<?...?>",
// "<%...%>") and the text of PRE elements.

// Where the scan stands between two characters.
enum class TMarkupMode : uint8_t {
    Text,           // page text
    TagName,        // the name of a tag, after "<" or "</"
    InTag,          // between the attributes of a tag
    AttrName,       // an attribute's name
    AfterAttrName,  // blanks after an attribute's name: "=" may follow
    BeforeValue,    // after "=": a value begins at the next non-blank
    ValueDouble,    // a value in double quotes
    ValueSingle,    // a value in single quotes
    ValueBare,      // a value without quotes
    Comment,        // "<!--" through "-->"
    Declaration,    // "<!" through ">" (a doctype, a marked section)
    Server,         // "<?" through "?>", "<%" through "%>"
    RawText,        // the content of an element that holds no tags (script, style...), up to its end tag
};

// Elements whose content is not markup: it runs to the element's own end tag.
enum class TRawElement : uint8_t { None, Script, Style, Server, TextArea, Xmp };

// The scan's state between lines.
struct TMarkupState {
    TMarkupMode Mode = TMarkupMode::Text;
    // Where a server block met inside a tag or a value goes back to.
    TMarkupMode ServerReturn = TMarkupMode::Text;
    char ServerClose = 0;  // '?' or '%'
    TRawElement Raw = TRawElement::None;
    bool ClosingTag = false;
    // The tag being read is one of these (known once its name has been read).
    TRawElement TagRaw = TRawElement::None;
    bool TagPre = false;
    // PRE and LISTING elements open around the current position: their text keeps its blanks.
    int PreDepth = 0;

    bool operator==(const TMarkupState&) const = default;
};

// A piece of a line, [Begin, End).
struct TMarkupSpan {
    size_t Begin;
    size_t End;
};

// A tag whose name stands on the scanned line.
struct TMarkupTag {
    size_t Begin;    // the "<"
    size_t NameBegin;
    size_t NameEnd;
    size_t End;      // just past its ">", or npos when the tag goes on over the line end
    bool Closing;    // "</name"
};

// What one line holds.
struct TMarkupLine {
    // Whether the line begins, and ends, where blanks belong to the page's content (inside a
    // value, raw content, a comment, a server block or a PRE element): its indentation and
    // trailing blanks are then not the layout of the markup.
    bool StartKept = false;
    bool EndKept = false;
    // The line begins in page text, not inside a tag or a block.
    bool StartsInText = false;
    std::vector<TMarkupTag> Tags;
    // The names of tags and attributes: the only letters tag-case fixing may change.
    std::vector<TMarkupSpan> Names;
    // The bytes of the page's content that no rewrite may change (values, raw content,
    // comments, server blocks, PRE text), in order and not overlapping.
    std::vector<TMarkupSpan> Kept;

    // The line may be re-indented and trimmed: neither end is inside kept content.
    bool Layout() const { return !StartKept && !EndKept; }
    void Clear();
};

class TMarkupScanner {
public:
    const TMarkupState& State() const { return FState; }
    void SetState(const TMarkupState& State) { FState = State; }
    void Reset() { FState = TMarkupState(); }

    // Scans one line (without its line end) from the current state and leaves the state at the
    // line's end; a line end ends a name or a value without quotes.
    void ScanLine(std::string_view Line, TMarkupLine& Out);

private:
    TMarkupState FState;
};

// The characters that separate names and attributes in markup (and only these: any other byte,
// a control character included, belongs to the name or text it stands in).
constexpr bool IsMarkupSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r' || c == '\n'; }

// Whether the tag's name is Name (given in capitals), compared without case.
bool TagNameIs(std::string_view Line, const TMarkupTag& Tag, std::string_view Name);
