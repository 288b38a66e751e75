/*
 * Turns a typed mask list into single lower-case masks and tests names against them.
 * ParseFileMasks cuts the text at each ";" into a string list, and MatchesFileMasks lower-cases
 * the name the same way before it asks MatchWildcard about one mask after another until one fits.
 * MatchWildcard itself compares bytes, so both sides must already agree in case.
 */
#include "MaskSearch.h"

#include <string_view>
#include <vector>

#include "CodePage.h"
#include "StringList.h"

namespace {

// A mask's pieces: "*" alone, "?" alone, or a run of other characters.
std::vector<std::string_view> Tokens(std::string_view Mask)
{
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < Mask.size()) {
        if (Mask[i] == '*' || Mask[i] == '?') {
            tokens.push_back(Mask.substr(i, 1));
            ++i;
            continue;
        }
        const std::size_t end = Mask.find_first_of("*?", i);
        const std::size_t stop = end == std::string_view::npos ? Mask.size() : end;
        tokens.push_back(Mask.substr(i, stop - i));
        i = stop;
    }
    return tokens;
}

}  // namespace

void ParseFileMasks(std::string Masks, TStringList& List)
{
    List.Clear();
    List.SetSorted(false);
    if (Masks.empty()) {
        List.Add("*");
        return;
    }
    // With a closing ";" every piece ends at one, so the find below cannot fail. "*.htm;*.css"
    // gets a twelfth character, and start runs 0, 6, 12, where the loop ends.
    if (Masks.back() != ';')
        Masks += ';';
    std::size_t start = 0;
    while (start < Masks.size()) {
        const std::size_t semicolon = Masks.find(';', start);
        List.Add(AnsiLowerCase(std::string_view(Masks).substr(start, semicolon - start)));
        start = semicolon + 1;
    }
    List.SetSorted(true);
    List.SetDuplicates(TDuplicates::dupIgnore);
}

bool MatchWildcard(std::string_view Name, std::string_view Mask)
{
    if (Mask == "*")
        return true;
    if (Mask == "*.*" && Name.find('.') != std::string_view::npos)
        return true;
    // An empty mask stands for the empty piece between two ";" and matches nothing, not even an
    // empty name.
    if (Mask.empty())
        return false;
    if (Mask.find_first_of("*?") == std::string_view::npos)
        return Mask == Name;

    const std::vector<std::string_view> tokens = Tokens(Mask);
    const std::string_view name = Name;
    // p counts from 0 here: the position of the next character of the name to match.
    std::size_t p = 0;
    bool starPending = false;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const std::string_view token = tokens[t];
        if (token == "?") {
            // A "?" uses up one character and leaves a pending star pending, so "*?" and "?*" both
            // ask for at least one character. The check below keeps p within the name, which the
            // substr after a star relies on.
            ++p;
            if (p > name.size())
                return false;
        } else if (token == "*") {
            starPending = true;
        } else if (starPending) {
            if (t + 1 == tokens.size()) {
                // The last literal must end the name; nothing after it could match what is left.
                const std::string_view rest = name.substr(p);
                if (rest.size() < token.size() || rest.substr(rest.size() - token.size()) != token)
                    return false;
                p = name.size();
            } else {
                const std::size_t found = name.find(token, p);
                if (found == std::string_view::npos)
                    return false;
                // For "*.htm*" and "a.html", found is 1 and p becomes 5, which leaves "l" to the
                // closing star.
                p = found + token.size();
            }
            starPending = false;
        } else {
            if (name.size() < p || name.substr(p, token.size()) != token)
                return false;
            p += token.size();
        }
    }
    // A star at the end takes whatever is left, even nothing. Without one the name must be used
    // up: "a?" on "abc" stops at p = 2 of 3 and fails.
    return starPending || p == name.size();
}

bool MatchesFileMasks(const std::string& Name, const TStringList* List)
{
    if (!List || List->Count() == 0)
        return true;
    std::string name = AnsiLowerCase(Name);
    // "readme" becomes "readme.", so that "*.*" and "*." match names without an extension too.
    if (name.find('.') == std::string::npos)
        name += '.';
    for (int i = 0; i < List->Count(); ++i)
        if (MatchWildcard(name, List->Get(i)))
            return true;
    return false;
}
