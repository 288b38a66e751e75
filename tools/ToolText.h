#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The text conventions shared by the developer tools.

// Escaped output: "\\" for a backslash, "\t", "\r", "\n", "\xHH" (upper-case digits) for any other
// byte below 32; every other byte as it is.
std::string EscapeToolText(std::string_view Text);
// A script field read back: the same escapes, "\xHH" for any byte, and a field that is exactly
// "\e" is the empty text. False for a malformed escape.
bool UnescapeToolField(std::string_view Field, std::string& Text);
// The fields of a statement, separated by single blanks.
std::vector<std::string_view> SplitToolFields(std::string_view Line);
// A command-line number: decimal digits only (no sign, no blanks, at most nine), from Lo to Hi.
bool ParseToolInt(const std::string& Text, int Lo, int Hi, int& Value);
// "--help": prints Usage and the Help lines on standard output; the exit status 0.
inline int PrintHelp(const char* Usage, const char* Help)
{
    std::printf("%s\n%s", Usage, Help);
    return std::fflush(stdout) == 0 ? 0 : 2;
}
