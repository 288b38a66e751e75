#pragma once

#include <string_view>

// Whether a page's bytes are UTF-8. The editor keeps every byte and shows each as one character
// of its code page, so a UTF-8 page shows its non-ASCII characters as several characters and what
// the user types beyond ASCII goes in as one byte, which the page's readers take for broken UTF-8.
// The user is told when a page is such a page.

// The page declares UTF-8 near its start, before its BODY tag: an XML declaration's encoding, a
// charset in a META tag or a style sheet's @charset rule.
bool DeclaresUtf8(std::string_view Bytes);
// The bytes are valid UTF-8 and hold at least one character of several bytes (pure ASCII is any
// encoding's).
bool HoldsUtf8Sequences(std::string_view Bytes);
bool IsUtf8Page(std::string_view Bytes);
