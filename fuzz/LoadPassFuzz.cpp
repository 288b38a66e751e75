// The load pipeline's per-line pass (tab expansion, tag case, the META GENERATOR rules) and then
// Pretty HTML on any page, with options from the first byte: no crash, and every byte of kept
// content outside META GENERATOR lines is still there, in order; the page is the one the pass and
// then Pretty HTML give on their own.
#include "FuzzMarkup.h"
#include "app/LoadPipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    TLoadOptions options;
    options.TagCaseMode = Data[0] & 3;
    options.TabSize = (Data[0] >> 2) & 7;
    options.UpdateGenerator = (Data[0] & 32) != 0;
    options.PrettyHTML = (Data[0] & 64) != 0;
    options.UnindentOnSave = (Data[0] & 128) != 0;
    options.Version = "1.2.3.4";
    TStringList lines;
    lines.SetText(std::string_view(reinterpret_cast<const char*>(Data) + 1, Size - 1));
    const std::string before = fuzz::KeptContent(lines, true);
    // The same steps one after the other: Pretty HTML along the pass must give the same page.
    TStringList apart;
    apart.Assign(lines);
    FixTagsInLines(apart, options, {});
    if (options.PrettyHTML)
        PrettyFormatLines(apart, options.Pretty);
    int lastPercent = -1;
    ProcessLoadedLines(lines, "page.html", options, [&](int Percent) {
        if (Percent <= lastPercent || Percent > 100)
            fuzz::Fail("the progress did not go up from 0 to 100");
        lastPercent = Percent;
    });
    if (fuzz::KeptContent(lines, true) != before)
        fuzz::Fail("the load pipeline changed kept content");
    if (lines.ToVector() != apart.ToVector())
        fuzz::Fail("Pretty HTML along the pass gave another page than after it");
    return 0;
}
