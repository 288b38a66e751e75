#pragma once

#include <string>
#include <string_view>

#include "platform/Events.h"
#include "platform/StringList.h"

// A tag found in the page: its name as written ("/p" for a closing tag) and the text of its
// attributes, with runs of blanks outside double quotes collapsed to one.
using TOnFoundTag = TEvent<const std::string& /*TagName*/, const std::string& /*Contents*/>;

// A quick, forgiving scanner that reports every tag of a page, in text order, with the text of
// its attributes. It knows nothing of comments, scripts or nesting: every "<" that is followed by
// a name starts a tag, also one inside an attribute value or a script.
class THTMLParse : public TObject {
public:
    THTMLParse() = default;
    ~THTMLParse() override = default;
    THTMLParse(const THTMLParse&) = delete;
    THTMLParse& operator=(const THTMLParse&) = delete;

    // The page; owned by the scanner.
    TStringList& Lines() { return FLines; }
    const TStringList& Lines() const { return FLines; }

    TOnFoundTag OnOpenTag;
    TOnFoundTag OnCloseTag;

    // Reports every tag of Lines through the events. The name of a tag ends at the first blank or
    // ">", so a tag is reported only when both a blank and a ">" follow its "<" somewhere (every
    // line ends with one blank, as line breaks become blanks). Always false.
    bool Execute();

    // The value of one attribute in a tag's contents; Name is given in upper case and is found
    // anywhere in the upper-cased contents followed by "=", also at the end of a longer attribute
    // name (SRC in DATASRC=). Blanks around "=" are not skipped. A quoted value runs to its
    // closing quote (or the end); an unquoted one to the first blank (or the end). Empty when
    // Name= is not there.
    static std::string GetAttribute(std::string_view Name, std::string_view Contents);

    // Always false; nothing to check.
    bool Validate();

private:
    TStringList FLines;
};
