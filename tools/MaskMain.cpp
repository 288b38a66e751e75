// orvane-mask MASKS NAME...: prints for each NAME whether the file-mask matcher matches it against
// the mask list MASKS, as a user types it in the mask box.
#include <cstdio>
#include <string>
#include <string_view>

#include "ToolText.h"
#include "platform/MaskSearch.h"
#include "platform/StringList.h"

namespace {

constexpr const char* Usage = "usage: orvane-mask MASKS NAME...";
constexpr const char* Help =
    "Matches each NAME against the mask list MASKS (\";\"-separated masks with \"*\" and \"?\", as\n"
    "typed in the mask box; without case) and prints \"1<TAB>NAME\" or \"0<TAB>NAME\" for each.\n"
    "MASKS and the names are taken byte for byte; \"--help\" alone prints this.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--help")
        return PrintHelp(Usage, Help);
    if (argc < 2) {
        std::fprintf(stderr, "orvane-mask: no mask list given; %s\n", Usage);
        return 2;
    }
    TStringList masks;
    ParseFileMasks(argv[1], masks);
    std::string out;
    for (int i = 2; i < argc; ++i) {
        out += MatchesFileMasks(argv[i], &masks) ? "1\t" : "0\t";
        out += argv[i];
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
}
