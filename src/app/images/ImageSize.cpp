#include "ImageSize.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>

#include "GifFile.h"
#include "platform/CodePage.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"

// libjpeg's headers need the standard C declarations first.
#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, whose default ends the process. Ours jumps
// back into ReadJpegHeader, which then gives no size.
struct TJpegErrorManager {
    jpeg_error_mgr Pub;
    std::jmp_buf Jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr Info)
{
    std::longjmp(reinterpret_cast<TJpegErrorManager*>(Info->err)->Jump, 1);
}

// Warnings about damaged data would go to stderr; the probe stays silent.
void JpegOutputMessage(j_common_ptr) {}

// Only plain C data lives in this function, so the jump out of libjpeg skips no destructor.
bool ReadJpegHeader(std::FILE* File, int* Height, int* Width)
{
    jpeg_decompress_struct info;
    TJpegErrorManager errors;
    info.err = jpeg_std_error(&errors.Pub);
    errors.Pub.error_exit = JpegErrorExit;
    errors.Pub.output_message = JpegOutputMessage;
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, File);
    // The header gives the picture's own size; nothing of the picture itself is read.
    const bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.image_width > 0 && info.image_height > 0;
    if (ok) {
        *Height = static_cast<int>(info.image_height);
        *Width = static_cast<int>(info.image_width);
    }
    jpeg_destroy_decompress(&info);
    return ok;
}

// Opens a regular file for reading; raises EFOpenError as the other file readers do. A named
// pipe or a device is refused before it could block.
std::FILE* OpenForReading(const std::string& FileName)
{
    const auto cannotOpen = [&FileName](int err) {
        return EFOpenError("Cannot open file \"" + FileName + "\". " + std::strerror(err));
    };
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0)
        throw cannotOpen(errno);
    if (S_ISDIR(st.st_mode))
        throw cannotOpen(EISDIR);
    if (!S_ISREG(st.st_mode))
        throw cannotOpen(EINVAL);
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw cannotOpen(errno);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        throw cannotOpen(err);
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        const int err = errno;
        ::close(fd);
        throw cannotOpen(err);
    }
    return file;
}

bool IsJpegExtension(const std::string& Ext)
{
    const std::string ext = AnsiUpperCase(Ext);
    return ext == ".JPG" || ext == ".JPEG";
}

}  // namespace

bool GetImageSize(const std::string& FileName, int& Height, int& Width)
{
    Height = -1;
    Width = -1;
    const std::string ext = ExtractFileExt(FileName);
    if (AnsiUpperCase(ext).find("GIF") != std::string::npos) {
        try {
            TGifFile gif;
            gif.LoadFromFile(FileName);
            Height = gif.ScreenHeight;
            Width = gif.ScreenWidth;
            return true;
        } catch (const std::exception&) {
            // A GIF the reader cannot read gives no size; no other reader knows the extension.
        }
    }
    if (!IsJpegExtension(ext))
        return false;
    std::FILE* file = OpenForReading(FileName);
    int height = -1;
    int width = -1;
    const bool ok = ReadJpegHeader(file, &height, &width);
    std::fclose(file);
    if (ok) {
        Height = height;
        Width = width;
    }
    return ok;
}
