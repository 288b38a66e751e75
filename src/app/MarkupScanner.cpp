/*
 * Scans markup one line at a time with a state machine and fills a TMarkupLine with tag positions,
 * name spans and the spans of content to keep. ScanLine clears the result and builds a TLineScan,
 * whose Run calls Step until the line is used up. Step picks a handler by the mode; the handler
 * takes a position, sets the mode for what follows and returns where to go on. TMarkupState
 * outlives the line, so lines have to be scanned in page order, while the recorded positions count
 * from the start of their own line.
 */
#include "MarkupScanner.h"

#include <algorithm>
#include <array>

#include "platform/CodePage.h"

namespace {

constexpr size_t npos = std::string_view::npos;

// The characters that separate a tag's name and attributes: blank, tab, form feed, vertical tab and
// the line ends; other control characters are part of a name or value.

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The characters that end the runs the scan reads most (names, attribute names, bare values),
// looked up in one table: every byte of every tag passes through these loops.
enum : uint8_t { Space = 1, Slash = 2, Greater = 4, Equals = 8 };
constexpr std::array<uint8_t, 256> CharClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c)
        if (IsMarkupSpace(static_cast<char>(c)))
            classes[static_cast<size_t>(c)] |= Space;
    classes['/'] |= Slash;
    classes['>'] |= Greater;
    classes['='] |= Equals;
    return classes;
}();
// The cast to unsigned char keeps bytes from 0x80 up from becoming negative indexes where char is
// signed.
inline bool IsAny(char c, uint8_t Classes) { return (CharClasses[static_cast<unsigned char>(c)] & Classes) != 0; }

// The modes in which a blank is part of the page's content rather than of its layout.
bool KeptState(const TMarkupState& S)
{
    // ValueBare is not listed because Run turns it into InTag at the line end. The default also
    // covers a tag inside a PRE: PreDepth stays above 0 while its attributes are read.
    switch (S.Mode) {
    case TMarkupMode::RawText:
    case TMarkupMode::Comment:
    case TMarkupMode::Server:
    case TMarkupMode::ValueDouble:
    case TMarkupMode::ValueSingle:
        return true;
    default:
        return S.PreDepth > 0;
    }
}

struct TElementName {
    std::string_view Name;
    TRawElement Raw;
};
// PRE and LISTING are not here: tags inside them are still read as tags, so they are counted in
// PreDepth instead.
constexpr TElementName RawElements[] = {
    {"SCRIPT", TRawElement::Script},     {"STYLE", TRawElement::Style}, {"SERVER", TRawElement::Server},
    {"TEXTAREA", TRawElement::TextArea}, {"XMP", TRawElement::Xmp},
};

std::string_view RawElementName(TRawElement Raw)
{
    for (const TElementName& e : RawElements)
        if (e.Raw == Raw)
            return e.Name;
    return {};
}

// One line's scan: the state machine over the line's bytes, filling Out.
class TLineScan {
public:
    TLineScan(TMarkupState& State, std::string_view Line, TMarkupLine& Out) : S(State), L(Line), O(Out) {}

    void Run()
    {
        // Both flags describe the state left by the previous line, so they are taken before the
        // first step changes it.
        O.StartKept = KeptState(S);
        O.StartsInText = S.Mode == TMarkupMode::Text;
        size_t i = 0;
        while (i < L.size())
            i = Step(i);
        // A line end ends a name or a value without quotes; a value may still begin on the next
        // line after "=".
        switch (S.Mode) {
        // InTagName leaves a name that reaches the line end unrecorded, so it is recorded here.
        case TMarkupMode::TagName:
            NameDone(L.size());
            break;
        // InAttrName has already recorded the name; only the mode changes, so that a "=" on the
        // next line still belongs to it.
        case TMarkupMode::AttrName:
            S.Mode = TMarkupMode::AfterAttrName;
            break;
        case TMarkupMode::ValueBare:
            S.Mode = TMarkupMode::InTag;
            break;
        default:
            break;
        }
        // Taken after the switch: a line ending in "href=x" is back in InTag by now and does not
        // count as kept.
        O.EndKept = KeptState(S);
    }

private:
    // Handles the text from I on in the current mode; returns where to go on.
    size_t Step(size_t I)
    {
        // A handler may return the position it was given, but then it has changed the mode, so the
        // loop in Run still moves on.
        switch (S.Mode) {
        case TMarkupMode::Text:
            return InText(I);
        case TMarkupMode::TagName:
            return InTagName(I);
        case TMarkupMode::InTag:
            return InTag(I);
        case TMarkupMode::AttrName:
            return InAttrName(I);
        case TMarkupMode::AfterAttrName:
            return AfterAttrName(I);
        case TMarkupMode::BeforeValue:
            return BeforeValue(I);
        case TMarkupMode::ValueDouble:
            return InQuotedValue(I, '"');
        case TMarkupMode::ValueSingle:
            return InQuotedValue(I, '\'');
        case TMarkupMode::ValueBare:
            return InBareValue(I);
        case TMarkupMode::Comment:
            return InComment(I, I);
        case TMarkupMode::Declaration:
            return InDeclaration(I);
        case TMarkupMode::Server:
            return InServer(I, I);
        case TMarkupMode::RawText:
            return InRawText(I);
        }
        return L.size();
    }

    void Keep(size_t From, size_t To)
    {
        if (From >= To)
            return;
        // Spans that touch or overlap are joined, which needs calls in rising order. In <a
        // b="x<?y?>z"> the pieces [5,6), [6,7), [7,12) and [12,14) become the single span [5,14).
        if (!O.Kept.empty() && O.Kept.back().End >= From)
            O.Kept.back().End = std::max(O.Kept.back().End, To);
        else
            O.Kept.push_back({From, To});
    }

    bool ServerBlockAt(size_t P) const { return P + 1 < L.size() && L[P] == '<' && (L[P + 1] == '?' || L[P + 1] == '%'); }

    // "<?" or "<%" at P; the block returns to Return when it closes.
    size_t EnterServer(size_t P, TMarkupMode Return)
    {
        // One return mode is enough, with no stack, because InServer looks for nothing but the
        // closing pair and so blocks do not nest.
        S.Mode = TMarkupMode::Server;
        S.ServerClose = L[P + 1];
        S.ServerReturn = Return;
        // The search starts past the opening pair, so the "?" of "<?>" is not taken for the start
        // of "?>".
        return InServer(P, P + 2);
    }

    size_t InServer(size_t From, size_t SearchFrom)
    {
        // The close must use the character that opened the block: "%>" inside "<? ... ?>" is
        // content.
        const char close[2] = {S.ServerClose, '>'};
        const size_t q = L.find(std::string_view(close, 2), SearchFrom);
        if (q == npos) {
            Keep(From, L.size());
            return L.size();
        }
        Keep(From, q + 2);
        S.Mode = S.ServerReturn;
        return q + 2;
    }

    size_t InText(size_t I)
    {
        const size_t p = L.find('<', I);
        if (p == npos) {
            if (S.PreDepth > 0)
                Keep(I, L.size());
            return L.size();
        }
        if (S.PreDepth > 0)
            Keep(I, p);
        // A "<" at the line end gets '\0' here, matches none of the cases below and is treated as
        // text.
        const char next = p + 1 < L.size() ? L[p + 1] : '\0';
        if (IsAsciiLetter(next))
            return BeginTag(p, p + 1, false);
        if (next == '/' && p + 2 < L.size() && IsAsciiLetter(L[p + 2]))
            return BeginTag(p, p + 2, true);
        if (next == '!') {
            if (L.substr(p + 2, 2) == "--") {
                S.Mode = TMarkupMode::Comment;
                // "<!-->" and "<!--->" are whole comments.
                return InComment(p, p + 2);
            }
            S.Mode = TMarkupMode::Declaration;
            return InDeclaration(p + 2);
        }
        if (next == '?' || next == '%')
            return EnterServer(p, TMarkupMode::Text);
        // A "<" that begins nothing is text.
        if (S.PreDepth > 0)
            Keep(p, p + 1);
        return p + 1;
    }

    size_t BeginTag(size_t LessThan, size_t NameBegin, bool Closing)
    {
        FTag = static_cast<int>(O.Tags.size());
        // NameEnd and End are placeholders until NameDone and EndTag fill them in; End stays npos
        // when the ">" is on a later line.
        O.Tags.push_back({LessThan, NameBegin, NameBegin, npos, Closing});
        FNameBegin = NameBegin;
        S.Mode = TMarkupMode::TagName;
        S.ClosingTag = Closing;
        // The flags of the previous tag must go before the new name is read, since NameDone only
        // ever sets TagRaw on a match.
        S.TagRaw = TRawElement::None;
        S.TagPre = false;
        return InTagName(NameBegin);
    }

    size_t InTagName(size_t I)
    {
        size_t j = I;
        while (j < L.size() && !IsAny(L[j], Space | Slash | Greater))
            ++j;
        if (j < L.size())
            NameDone(j);
        return j;
    }

    // The tag's name ends at End: what it is decides what follows the tag.
    void NameDone(size_t End)
    {
        O.Names.push_back({FNameBegin, End});
        if (FTag >= 0)
            O.Tags[static_cast<size_t>(FTag)].NameEnd = End;
        // What the name means is stored in the state, not in this object, because the ">" that
        // acts on it may come lines later.
        const std::string_view name = L.substr(FNameBegin, End - FNameBegin);
        // Most names have none of the lengths looked for.
        for (const TElementName& e : RawElements)
            if (name.size() == e.Name.size() && SameText(name, e.Name))
                S.TagRaw = e.Raw;
        S.TagPre = (name.size() == 3 && SameText(name, "PRE")) || (name.size() == 7 && SameText(name, "LISTING"));
        S.Mode = TMarkupMode::InTag;
    }

    // The ">" at P ends the tag.
    size_t EndTag(size_t P)
    {
        // FTag is -1 when the tag began on an earlier line; its entry in that line's result is out
        // of reach and keeps npos.
        if (FTag >= 0) {
            O.Tags[static_cast<size_t>(FTag)].End = P + 1;
            FTag = -1;
        }
        S.Mode = TMarkupMode::Text;
        if (S.ClosingTag) {
            // A stray "</pre>" leaves the depth at 0 instead of taking it below.
            if (S.TagPre && S.PreDepth > 0)
                --S.PreDepth;
        } else if (S.TagRaw != TRawElement::None) {
            // Raw content opens whatever attributes or slashes came before the ">": InTag skips
            // "/" like a blank, so "<script/>" opens it too.
            S.Raw = S.TagRaw;
            S.Mode = TMarkupMode::RawText;
        } else if (S.TagPre) {
            ++S.PreDepth;
        }
        return P + 1;
    }

    size_t InTag(size_t I)
    {
        size_t j = I;
        while (j < L.size() && IsAny(L[j], Space | Slash))
            ++j;
        if (j == L.size())
            return j;
        if (L[j] == '>')
            return EndTag(j);
        if (ServerBlockAt(j))
            return EnterServer(j, TMarkupMode::InTag);
        // Whatever else stands here begins an attribute name, even a quote or a "=".
        S.Mode = TMarkupMode::AttrName;
        return InAttrName(j);
    }

    size_t InAttrName(size_t I)
    {
        size_t j = I;
        while (j < L.size() && !IsAny(L[j], Space | Slash | Greater | Equals))
            ++j;
        // The span is empty when "=" comes first. That is how "a = b" is read: "a" ends at the
        // blank, InTag skips to the "=", and this method records an empty name there and goes on
        // to the value.
        O.Names.push_back({I, j});
        if (j == L.size())
            return j;
        if (L[j] == '=') {
            S.Mode = TMarkupMode::BeforeValue;
            return j + 1;
        }
        S.Mode = TMarkupMode::InTag;
        return j;
    }

    size_t AfterAttrName(size_t I)
    {
        // Run sets this mode when a name ends with its line, so this is normally the start of a
        // later line. A blank line leaves the mode as it is, and the "=" may come further down.
        size_t j = I;
        while (j < L.size() && IsMarkupSpace(L[j]))
            ++j;
        if (j == L.size())
            return j;
        if (L[j] == '=') {
            S.Mode = TMarkupMode::BeforeValue;
            return j + 1;
        }
        S.Mode = TMarkupMode::InTag;
        return j;
    }

    size_t BeforeValue(size_t I)
    {
        size_t j = I;
        while (j < L.size() && IsMarkupSpace(L[j]))
            ++j;
        if (j == L.size())
            return j;
        switch (L[j]) {
        case '>':
            return EndTag(j);
        case '"':
            S.Mode = TMarkupMode::ValueDouble;
            // The quote itself is kept too, so the span of a quoted value runs from quote to
            // quote.
            Keep(j, j + 1);
            return j + 1;
        case '\'':
            S.Mode = TMarkupMode::ValueSingle;
            Keep(j, j + 1);
            return j + 1;
        default:
            // The block is only the start of the value: after it, the scan goes on as a bare
            // value, so the "/x" in "href=<?a?>/x" is kept and not read as an attribute.
            if (ServerBlockAt(j))
                return EnterServer(j, TMarkupMode::ValueBare);
            S.Mode = TMarkupMode::ValueBare;
            return j;
        }
    }

    size_t InQuotedValue(size_t I, char Quote)
    {
        for (size_t j = I; j < L.size(); ++j) {
            if (L[j] == Quote) {
                Keep(I, j + 1);
                S.Mode = TMarkupMode::InTag;
                return j + 1;
            }
            // A server block is skipped as a whole, so a quote inside it does not end the value.
            // S.Mode still names the quote to come back to.
            if (ServerBlockAt(j)) {
                Keep(I, j);
                return EnterServer(j, S.Mode);
            }
        }
        // No closing quote on this line: the mode stays, and the next line goes on inside the
        // value.
        Keep(I, L.size());
        return L.size();
    }

    size_t InBareValue(size_t I)
    {
        size_t j = I;
        // "/" and "=" do not end a bare value, so "href=a/b?c=d" stays in one piece.
        while (j < L.size() && !(IsAny(L[j], Space | Greater) || (L[j] == '<' && ServerBlockAt(j))))
            ++j;
        Keep(I, j);
        if (j == L.size())
            return j;
        if (ServerBlockAt(j))
            return EnterServer(j, TMarkupMode::ValueBare);
        S.Mode = TMarkupMode::InTag;
        return j;
    }

    size_t InComment(size_t From, size_t SearchFrom)
    {
        // From and SearchFrom differ only on the line where the comment opens; on later lines both
        // are the position reached.
        const size_t q = L.find("-->", SearchFrom);
        if (q == npos) {
            Keep(From, L.size());
            return L.size();
        }
        Keep(From, q + 3);
        S.Mode = TMarkupMode::Text;
        return q + 3;
    }

    size_t InDeclaration(size_t I)
    {
        // The first ">" ends a declaration, even one in quotes. Its bytes are not put in Kept, not
        // even inside a PRE.
        const size_t q = L.find('>', I);
        if (q == npos)
            return L.size();
        S.Mode = TMarkupMode::Text;
        return q + 1;
    }

    // Raw content runs to "</" and the element's name, followed by a blank, "/", ">" or the
    // line end; that end tag is then read like any tag.
    size_t InRawText(size_t I)
    {
        const std::string_view name = RawElementName(S.Raw);
        for (size_t p = L.find("</", I); p != npos; p = L.find("</", p + 1)) {
            // The length test comes first, so that the name is compared only when it fits in the
            // rest of the line; after may equal the line's length.
            const size_t after = p + 2 + name.size();
            if (after > L.size() || !SameText(L.substr(p + 2, name.size()), name))
                continue;
            // Rejects longer names: in "</scripts>" the byte after "script" is "s", so the content
            // goes on.
            if (after < L.size() && !IsMarkupSpace(L[after]) && L[after] != '/' && L[after] != '>')
                continue;
            // Only the content before the end tag is kept; the tag's name goes into Names like
            // that of other tags.
            Keep(I, p);
            S.Raw = TRawElement::None;
            return BeginTag(p, p + 2, true);
        }
        Keep(I, L.size());
        return L.size();
    }

    TMarkupState& S;
    std::string_view L;
    TMarkupLine& O;
    // The tag begun on this line whose ">" has not come yet, or -1.
    int FTag = -1;
    // Counts from the start of the current line; BeginTag sets it and NameDone reads it before the
    // line is over.
    size_t FNameBegin = 0;
};

}  // namespace

void TMarkupLine::Clear()
{
    StartKept = EndKept = StartsInText = false;
    Tags.clear();
    Names.clear();
    Kept.clear();
}

void TMarkupScanner::ScanLine(std::string_view Line, TMarkupLine& Out)
{
    Out.Clear();
    TLineScan(FState, Line, Out).Run();
}

bool TagNameIs(std::string_view Line, const TMarkupTag& Tag, std::string_view Name)
{
    // Line must be the line the tag was scanned from, as the tag holds positions only.
    return SameText(Line.substr(Tag.NameBegin, Tag.NameEnd - Tag.NameBegin), Name);
}
