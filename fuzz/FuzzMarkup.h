#pragma once

// What the fuzz targets of the page-processing steps share: the input as lines, options drawn
// from its first bytes, and the check that a rewrite kept every byte of the page's content.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/MarkupScanner.h"
#include "platform/CodePage.h"
#include "platform/StringList.h"

namespace fuzz {

// The content of the page whose bytes no rewrite may change, in order, as one text (a tag taken
// out between two pieces joins them); with SkipMeta, the values of META tags are left out (the
// load pipeline rewrites, removes and inserts META GENERATOR tags on purpose).
inline std::string KeptContent(const TStrings& Lines, bool SkipMeta)
{
    std::string kept;
    TMarkupScanner scanner;
    TMarkupLine scan;
    for (int i = 0; i < Lines.Count(); ++i) {
        const std::string_view line = Lines[i];
        scanner.ScanLine(line, scan);
        std::vector<TMarkupSpan> metas;
        for (const TMarkupTag& tag : scan.Tags)
            if (!tag.Closing && TagNameIs(line, tag, "META"))
                metas.push_back({tag.Begin, std::min(tag.End, line.size())});
        for (const TMarkupSpan& span : scan.Kept) {
            const bool inside = SkipMeta && std::any_of(metas.begin(), metas.end(), [&](const TMarkupSpan& m) {
                return span.Begin < m.End && span.End > m.Begin;
            });
            if (!inside)
                kept.append(line, span.Begin, span.End - span.Begin);
        }
    }
    return kept;
}

// Stops the run with a message: a finding.
[[noreturn]] inline void Fail(const char* What)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", What);
    std::abort();
}

}  // namespace fuzz
