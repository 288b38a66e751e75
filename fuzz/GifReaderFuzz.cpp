// The GIF reader on any bytes: it either reads them or raises one of its own failures, never reads
// outside its buffers, and keeps no more pixels than the images hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/images/GifFile.h"
#include "platform/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TGifFile gif;
    try {
        gif.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(Data), Size));
    } catch (const Exception&) {
        return 0;
    }
    for (const auto& image : gif.Images) {
        const TByteArray2D& pixels = *image->Pixels;
        if (pixels.Columns() != image->ImageWidth || pixels.Rows() != image->ImageHeight ||
            pixels.StoredBytes() > pixels.Columns() * pixels.Rows()) {
            std::fprintf(stderr, "pixel matrix does not match its image\n");
            std::abort();
        }
    }
    return 0;
}
