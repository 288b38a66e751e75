// The image size probe's JPEG path on any bytes: libjpeg's failures come back as "no size", the
// process never ends inside it, and a size it gives is a picture's.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/images/ImageSize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // The probe reads a file: the input goes into one of this process's own.
    static const std::string file = [] {
        const char* tmp = std::getenv("TMPDIR");
        static std::string name =
            std::string(tmp && *tmp ? tmp : "/tmp") + "/orvane-jpeg-fuzz-" + std::to_string(::getpid()) + ".jpg";
        std::atexit([] { std::remove(name.c_str()); });
        return name;
    }();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        std::abort();
    if (Size > 0 && std::fwrite(Data, 1, Size, out) != Size)
        std::abort();
    std::fclose(out);
    int height = 0;
    int width = 0;
    const bool ok = GetImageSize(file, height, width);
    if (ok ? (height < 1 || width < 1 || height > 65535 || width > 65535) : (height != -1 || width != -1)) {
        std::fprintf(stderr, "the probe gave %d x %d (%d)\n", width, height, ok);
        std::abort();
    }
    return 0;
}
