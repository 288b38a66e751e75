/*
 * Finds which line end a text mostly uses and joins lines with a given one. Detection passes once
 * over the bytes, tallying each kind of line end and where it was first met, and the format it
 * returns is what joining needs to write the text again.
 */
#include "TextFormat.h"

#include <array>

#include "StringList.h"

TTextFormat DetectTextFormat(std::string_view Bytes)
{
    // Counted in the order LF, CR LF, CR; the first kind met wins a tie.
    constexpr std::array<std::string_view, 3> kinds = {"\n", "\r\n", "\r"};
    std::array<int, 3> count{};
    std::array<size_t, 3> first{Bytes.size(), Bytes.size(), Bytes.size()};
    const size_t n = Bytes.size();
    for (size_t p = 0; p < n; ++p) {
        const char c = Bytes[p];
        if (c != '\n' && c != '\r')
            continue;
        const size_t at = p;
        size_t kind = 0;
        if (c == '\r') {
            if (p + 1 < n && Bytes[p + 1] == '\n') {
                kind = 1;
                // Steps over the LF of a pair, which would otherwise be counted again as a lone
                // LF.
                ++p;
            } else {
                kind = 2;
            }
        }
        if (count[kind]++ == 0)
            first[kind] = at;
    }
    TTextFormat format;
    const int total = count[0] + count[1] + count[2];
    if (total == 0) {
        format.FinalLineBreak = Bytes.empty();
        return format;
    }
    size_t best = 0;
    // In "a\r\nb\n" LF and CR LF both count 1, but CR LF was met at offset 1 and LF at 4, so CR LF
    // wins and OtherLineBreaks becomes 1.
    for (size_t k = 1; k < kinds.size(); ++k)
        if (count[k] > count[best] || (count[k] == count[best] && first[k] < first[best]))
            best = k;
    format.LineBreak = std::string(kinds[best]);
    format.OtherLineBreaks = total - count[best];
    format.FinalLineBreak = Bytes.back() == '\n' || Bytes.back() == '\r';
    return format;
}

std::string JoinLines(const TStrings& Lines, const TTextFormat& Format, const TLinePiece& Piece)
{
    const int n = Lines.Count();
    size_t size = 0;
    for (int i = 0; i < n; ++i)
        size += Lines[i].size() + Format.LineBreak.size();
    std::string text;
    text.reserve(size);
    for (int i = 0; i < n; ++i) {
        if (Piece)
            text += Piece(Lines[i]);
        else
            text += Lines[i];
        // With no lines the loop never runs, so the text stays empty even when FinalLineBreak is
        // set.
        if (i + 1 < n || Format.FinalLineBreak)
            text += Format.LineBreak;
    }
    return text;
}

std::string_view LineBreakName(std::string_view LineBreak)
{
    if (LineBreak == "\r\n")
        return "CR LF";
    if (LineBreak == "\r")
        return "CR";
    return "LF";
}
