/*
 * Converts between raw text and the one-line form the tools print and read. Escaping and
 * unescaping mirror each other, except that the reader also accepts a marker for empty text and
 * hex escapes for any byte. Splitting a statement comes before unescaping its fields, so a blank
 * inside a field has to be written as \x20. The functions keep no state between calls, and the two
 * parsers report bad input through their bool result.
 */
#include "ToolText.h"

#include "platform/SysUtils.h"

std::string EscapeToolText(std::string_view Text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(Text.size());
    for (char ch : Text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the c < 32 test;
        // the cast lets UTF-8 text through unchanged.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 32) {
            out += "\\x";
            // High digit first: byte 27 is 1 * 16 + 11 and becomes \x1B.
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// Text is cleared at the start, so after a false result it holds only what was decoded before the
// bad escape.
bool UnescapeToolField(std::string_view Field, std::string& Text)
{
    Text.clear();
    // Accepted only as the whole field; inside longer text, \e falls to the default case and is
    // refused.
    if (Field == "\\e")
        return true;
    for (size_t i = 0; i < Field.size(); ++i) {
        if (Field[i] != '\\') {
            Text += Field[i];
            continue;
        }
        if (++i >= Field.size())
            return false;
        switch (Field[i]) {
        case '\\':
            Text += '\\';
            break;
        case 't':
            Text += '\t';
            break;
        case 'r':
            Text += '\r';
            break;
        case 'n':
            Text += '\n';
            break;
        case 'x': {
            // Here i stands on the 'x', and both digits must lie within the field. "\x41" has size
            // 4 and i = 1, so it passes and gives 4 * 16 + 1 = 65, 'A'; "\x4" is refused.
            if (i + 2 >= Field.size())
                return false;
            const int hi = HexDigitValue(Field[i + 1]);
            const int lo = HexDigitValue(Field[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            Text += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// The views point into the caller's text, which must outlive them. Blanks are not merged: "a  b"
// gives "a", "" and "b", and an empty line gives one empty field.
std::vector<std::string_view> SplitToolFields(std::string_view Line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t blank = Line.find(' ', start);
        fields.push_back(Line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos)
            break;
        start = blank + 1;
    }
    return fields;
}

bool ParseToolInt(const std::string& Text, int Lo, int Hi, int& Value)
{
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow. Leading zeros count towards the nine.
    if (Text.empty() || Text.size() > 9)
        return false;
    int v = 0;
    for (const char c : Text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v < Lo || v > Hi)
        return false;
    // Stored only on success, so a caller's default survives a refused number.
    Value = v;
    return true;
}
