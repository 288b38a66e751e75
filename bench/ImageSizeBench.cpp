// The picture dialog's image size probe on a GIF and a JPEG of about 20 MB each, written into a
// temporary folder first. The GIF reader decodes the whole file (every image of it is kept, though
// only the logical screen size is used); the JPEG path reads the picture's header and nothing of
// the picture itself, so its time does not grow with the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/images/ImageSize.h"
#include "platform/FileSystem.h"

#include <jpeglib.h>

namespace {

constexpr size_t TargetSize = 20'000'000;

// An 8-bit GIF of random pixels, written without compression: a clear code after every 254
// literals keeps the codes 9 bits wide, so the file is about 9/8 byte per pixel.
std::string MakeGif(int Width, int Height)
{
    std::string data;
    uint32_t bits = 0;
    int count = 0;
    const auto put = [&](int code) {
        bits |= static_cast<uint32_t>(code) << count;
        count += 9;
        while (count >= 8) {
            data += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    std::mt19937 random(18);
    const size_t pixels = static_cast<size_t>(Width) * Height;
    for (size_t i = 0; i < pixels; ++i) {
        if (i % 254 == 0)
            put(256);
        put(static_cast<int>(random() & 0xFF));
    }
    put(257);
    if (count > 0)
        data += static_cast<char>(bits & 0xFF);

    std::string gif = "GIF89a";
    const auto word = [&gif](int v) {
        gif += static_cast<char>(v & 0xFF);
        gif += static_cast<char>((v >> 8) & 0xFF);
    };
    word(Width);
    word(Height);
    gif += static_cast<char>(0xF7);  // a global table of 256 colours
    gif += '\0';
    gif += '\0';
    for (int i = 0; i < 256; ++i)
        gif += std::string(3, static_cast<char>(i));
    gif += ',';
    word(0);
    word(0);
    word(Width);
    word(Height);
    gif += '\0';
    gif += '\x08';
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        gif += static_cast<char>(n);
        gif.append(data, at, n);
    }
    gif += '\0';
    gif += ';';
    return gif;
}

// A JPEG of random colours at the best quality, which hardly compresses.
void MakeJpeg(const std::string& FileName, int Width, int Height)
{
    std::FILE* out = std::fopen(FileName.c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(Width);
    info.image_height = static_cast<JDIMENSION>(Height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::mt19937 random(18);
    std::vector<JSAMPLE> row(static_cast<size_t>(Width) * 3);
    while (info.next_scanline < info.image_height) {
        for (JSAMPLE& sample : row)
            sample = static_cast<JSAMPLE>(random() & 0xFF);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

struct TFiles {
    std::string Folder;
    std::string Gif;
    std::string Jpeg;

    TFiles()
    {
        char name[] = "/tmp/orvane-imgsize-bench-XXXXXX";
        Folder = ::mkdtemp(name) ? name : "/tmp";
        Gif = Folder + "/big.gif";
        Jpeg = Folder + "/big.jpg";
        WriteFileAtomically(Gif, MakeGif(4300, 4300));
        MakeJpeg(Jpeg, 3200, 3200);
    }
    ~TFiles() { std::filesystem::remove_all(Folder); }
};

const TFiles& Files()
{
    static const TFiles files;
    return files;
}

void Probe(benchmark::State& State, const std::string& File)
{
    int height = 0;
    int width = 0;
    for (auto _ : State) {
        if (!GetImageSize(File, height, width))
            State.SkipWithError("no size");
        benchmark::DoNotOptimize(height);
    }
    State.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(File)) / 1e6;
    State.counters["width"] = width;
    State.counters["height"] = height;
    State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(std::filesystem::file_size(File)));
}

void BM_ProbeGif20MB(benchmark::State& State) { Probe(State, Files().Gif); }
void BM_ProbeJpeg20MB(benchmark::State& State) { Probe(State, Files().Jpeg); }

BENCHMARK(BM_ProbeGif20MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProbeJpeg20MB)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Files();
    if (std::filesystem::file_size(Files().Gif) < TargetSize || std::filesystem::file_size(Files().Jpeg) < TargetSize)
        std::fprintf(stderr, "warning: a generated file is below 20 MB\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
