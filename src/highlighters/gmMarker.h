#pragma once

#include <string_view>

// A match of a scheme's start expression (an open marker) or end expression (a close marker) in
// the current line of a multi-language highlighter.
struct TgmMarker {
    int Scheme;         // the scheme whose expression matched
    int OwningScheme;   // the scheme the marker's attribute and entered block are taken from
    int Position;       // 1-based start in the line
    int Length;
    bool Open;
    // The matched text, where the highlighter keeps the line (valid until the next SetLine).
    std::string_view Text;
    bool Used = false;  // already a token of this line: a marker is met once
};
