// orvane-imgsize [--gif] FILE...: the picture size the picture dialog reads from each FILE, or with
// --gif what the GIF reader makes of it (the logical screen and every image with a hash of its
// pixels).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "ToolText.h"
#include "app/images/GifFile.h"
#include "app/images/ImageSize.h"
#include "platform/Exception.h"

namespace {

constexpr const char* Usage = "usage: orvane-imgsize [--gif] FILE...";
constexpr const char* Help =
    "Prints for each FILE one line, FILE<TAB>W H when the image size probe of the picture dialog\n"
    "finds a size (a GIF's logical screen, a JPEG's picture), else FILE<TAB>-.\n"
    "  --gif  read each FILE with the GIF reader alone: FILE<TAB>SW SH N (screen size, images),\n"
    "         then one line per image <TAB>L T W H I HASH (I 1 when interlaced, HASH the FNV-1a\n"
    "         32-bit hash of its pixel colour indices), or FILE<TAB>error: MESSAGE\n"
    "A file that cannot be opened gives FILE<TAB>error: MESSAGE in both modes (MESSAGE escaped).\n";

int Fail(const std::string& Message)
{
    std::fprintf(stderr, "orvane-imgsize: %s\n", Message.c_str());
    return 2;
}

std::string Hex8(uint32_t Value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", Value);
    return text;
}

std::string GifLines(const std::string& File)
{
    TGifFile gif;
    gif.LoadFromFile(File);
    std::string out = File + "\t" + std::to_string(gif.ScreenWidth) + " " + std::to_string(gif.ScreenHeight) + " " +
                      std::to_string(gif.Images.size()) + "\n";
    for (const auto& image : gif.Images)
        out += "\t" + std::to_string(image->ImageLeft) + " " + std::to_string(image->ImageTop) + " " +
               std::to_string(image->ImageWidth) + " " + std::to_string(image->ImageHeight) + " " +
               (image->Interlaced ? "1 " : "0 ") + Hex8(PixelHash(*image)) + "\n";
    return out;
}

// Why File cannot be opened for reading; empty when it can. Only a regular file is opened, so
// that a named pipe never waits for a writer.
std::string OpenError(const std::string& File)
{
    struct stat st {};
    int err = 0;
    if (::stat(File.c_str(), &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = EINVAL;
    else if (const int fd = ::open(File.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); fd < 0)
        err = errno;
    else
        ::close(fd);
    return err ? "Cannot open file \"" + File + "\". " + std::strerror(err) : "";
}

std::string ProbeLine(const std::string& File)
{
    int height = -1;
    int width = -1;
    if (GetImageSize(File, height, width))
        return File + "\t" + std::to_string(width) + " " + std::to_string(height) + "\n";
    // The probe gives no size without saying why; a file that cannot be opened is told apart.
    const std::string error = OpenError(File);
    return File + (error.empty() ? "\t-\n" : "\terror: " + EscapeToolText(error) + "\n");
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    bool gif = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help")
            return PrintHelp(Usage, Help);
        if (arg == "--gif" && files.empty())
            gif = true;
        else if (arg.size() > 2 && arg.substr(0, 2) == "--" && files.empty())
            return Fail("unknown option " + std::string(arg) + "; " + Usage);
        else
            files.emplace_back(arg);
    }
    if (files.empty())
        return Fail(std::string("no file given; ") + Usage);
    for (const std::string& file : files) {
        std::string out;
        try {
            out = gif ? GifLines(file) : ProbeLine(file);
        } catch (const std::exception& E) {
            // A message may run over lines (the reader's "Code = $.." line): escaped, it stays on one.
            out = file + "\terror: " + EscapeToolText(E.what()) + "\n";
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 2;
}
