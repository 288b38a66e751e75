#pragma once

#include <string>
#include <string_view>

class TStringList;

// File masks as the user types them in a mask box ("*.htm*;*.css;*.js"): a ";"-separated list of
// masks with "*" and "?", matched without case.
//
// The matcher is small and scans left to right without backtracking: a literal after a "*" takes
// its first occurrence in the rest of the name, and a literal that ends the mask must end the
// name. So "*.htm" passes "a.htm" but not "a.html", and "*.htm*" passes every name that holds
// ".htm".

// Fills List (cleared first) with the lower-cased masks of Masks, sorted without case, duplicates
// ignored; an empty Masks gives the one mask "*". An empty piece (";;") is an empty mask, which
// matches nothing.
void ParseFileMasks(std::string Masks, TStringList& List);
// Name against one mask, byte for byte.
bool MatchWildcard(std::string_view Name, std::string_view Mask);
// Name, lower-cased and with a "." appended when it has none, against each mask in turn; an absent
// or empty list matches everything.
bool MatchesFileMasks(const std::string& Name, const TStringList* List);
