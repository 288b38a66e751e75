#include "HTMLParse.h"

#include "KivUtils.h"
#include "platform/CodePage.h"

namespace {

// Drops a blank that directly follows a blank, except inside double quotes, so that the caller
// can look for NAME= without caring how the attributes were spaced.
std::string CollapseBlanks(std::string_view Contents)
{
    std::string out;
    out.reserve(Contents.size());
    bool quoted = false;
    char prev = '\0';
    for (const char c : Contents) {
        if (c == '"')
            quoted = !quoted;
        if (!(c == ' ' && prev == ' ' && !quoted))
            out += c;
        prev = c;
    }
    return out;
}

}  // namespace

bool THTMLParse::Execute()
{
    // Line breaks become blanks, so a tag may span lines and every line ends with a blank.
    const std::string t = ReplaceAllOccurrences(FLines.Text(), "\r\n", " ");
    constexpr size_t npos = std::string::npos;

    // The text still to scan starts at p; positions below are counted from 1 within it, 0 when
    // the character is absent, as the rule of where a name ends is stated that way.
    size_t p = 0;
    for (size_t lt = t.find('<'); lt != npos; lt = t.find('<', p)) {
        p = lt + 1;
        const size_t blank = t.find(' ', p);
        const size_t gt = t.find('>', p);
        const size_t s = blank == npos ? 0 : blank - p + 1;
        const size_t g = gt == npos ? 0 : gt - p + 1;

        std::string name;
        std::string contents;
        if (g <= s) {
            // The tag ends before any blank (or there is no ">" at all: then the name is empty).
            if (g > 0)
                name = t.substr(p, g - 1);
            p += g;
        } else {
            // The name ends at the blank; the contents run to the ">". The scan goes on from the
            // blank, inside the attributes, and moves on at the next "<".
            if (s > 0)
                name = t.substr(p, s - 1);
            p += s;
            contents = t.substr(p, gt - p);
        }
        if (name.empty())
            continue;
        contents = CollapseBlanks(contents);
        if (name.front() == '/')
            OnCloseTag(name, contents);
        else
            OnOpenTag(name, contents);
    }
    return false;
}

std::string THTMLParse::GetAttribute(std::string_view Name, std::string_view Contents)
{
    const std::string key = std::string(Name) + "=";
    const size_t at = UpperCase(Contents).find(key);
    if (at == std::string::npos)
        return {};
    std::string_view value = Contents.substr(at + key.size());
    // A quoted value ends at its closing quote, an unquoted one at the first blank; either runs
    // to the end of the contents when its end is missing, as in <img src=pic.gif>.
    size_t end;
    if (!value.empty() && value.front() == '"') {
        value.remove_prefix(1);
        end = value.find('"');
    } else {
        end = value.find(' ');
    }
    return std::string(value.substr(0, end));
}

bool THTMLParse::Validate() { return false; }
