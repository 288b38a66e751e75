#include "QtIconSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/AppPaths.h"

namespace {

// An icon file lists each size of its icon as an image of its own; no real one has more sizes than
// this, and a damaged count must not make us read thousands.
constexpr int MaxIconSizes = 64;

// How far an image's size is from the large icon's: an exact match first, then the smallest of
// the larger sizes (scaled down), then the largest of the smaller ones (scaled up).
int SizeDistance(const QSize& Size)
{
    const int side = std::max(Size.width(), Size.height());
    if (side >= LargeIconSize)
        return side - LargeIconSize;
    return 100000 + (LargeIconSize - side);
}

QImage FitLargeIcon(const QImage& Image)
{
    if (Image.isNull())
        return {};
    QImage fitted = Image.size() == QSize(LargeIconSize, LargeIconSize)
                        ? Image
                        : Image.scaled(LargeIconSize, LargeIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return fitted.convertToFormat(QImage::Format_ARGB32);
}

// The icon of one picture or icon file read from Device.
QImage ReadIcon(QIODevice& Device)
{
    QImageReader reader(&Device);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return {};
    if (reader.format() == "ico") {
        QImage best;
        int bestDistance = 0;
        const int count = std::min(reader.imageCount(), MaxIconSizes);
        for (int i = 0; i < std::max(count, 1); ++i) {
            if (i > 0 && !reader.jumpToImage(i))
                break;
            const QImage image = reader.read();
            if (image.isNull())
                continue;
            const int distance = SizeDistance(image.size());
            if (best.isNull() || distance < bestDistance) {
                best = image;
                bestDistance = distance;
            }
        }
        return FitLargeIcon(best);
    }
    // A large picture is decoded at the size it is shown at, where the format can do that.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > LargeIconSize || size.height() > LargeIconSize))
        reader.setScaledSize(size.scaled(LargeIconSize, LargeIconSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return FitLargeIcon(reader.read());
}

QImage ReadIconFile(const std::string& FileName)
{
    // Opened without waiting, so that a pipe does not hold the window; then only a regular file is
    // read.
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return ReadIcon(file);
}

QImage ReadResourceIcon(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ReadIcon(file);
}

}  // namespace

QtIconSource::QtIconSource(const QString& ProgramIconFolder)
{
    QStringList names = QDir(ProgramIconFolder).entryList(QDir::Files, QDir::Name);
    // Numbered files in number order: "10.ico" after "9.ico" (a collator's numeric mode depends on
    // the locale, and under the C locale has none).
    const auto number = [](const QString& Name) {
        bool ok = false;
        const qulonglong n = Name.section(QLatin1Char('.'), 0, 0).toULongLong(&ok);
        return ok ? n : ~0ULL;
    };
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return number(a) < number(b); });
    for (const QString& name : names)
        FProgramIcons.append(ProgramIconFolder + QLatin1Char('/') + name);
}

bool QtIconSource::IsProgram(const std::string& FileName) const
{
    const std::string program = AppPaths::ExeName();
    if (FileName == program)
        return true;
    std::error_code ec;
    return std::filesystem::equivalent(FileName, program, ec) && !ec;
}

int QtIconSource::IconCount(const std::string& FileName)
{
    if (IsProgram(FileName))
        return static_cast<int>(FProgramIcons.size());
    return ReadIconFile(FileName).isNull() ? 0 : 1;
}

std::optional<TIconPicture> QtIconSource::ExtractIcon(const std::string& FileName, int Index)
{
    QImage image;
    if (IsProgram(FileName)) {
        if (Index >= 0 && Index < FProgramIcons.size())
            image = ReadResourceIcon(FProgramIcons[Index]);
    } else if (Index == 0) {
        image = ReadIconFile(FileName);
    }
    if (image.isNull())
        return std::nullopt;
    return FromImage(image);
}

QIcon QtIconSource::ProgramIcon() const { return FProgramIcons.isEmpty() ? QIcon() : QIcon(FProgramIcons.front()); }

QImage QtIconSource::ToImage(const TIconPicture& Picture)
{
    if (Picture.Width <= 0 || Picture.Height <= 0 ||
        Picture.Pixels.size() != static_cast<size_t>(Picture.Width) * static_cast<size_t>(Picture.Height))
        return {};
    QImage image(Picture.Width, Picture.Height, QImage::Format_ARGB32);
    for (int y = 0; y < Picture.Height; ++y)
        std::copy_n(Picture.Pixels.data() + static_cast<size_t>(y) * Picture.Width, Picture.Width,
                    reinterpret_cast<uint32_t*>(image.scanLine(y)));
    return image;
}

TIconPicture QtIconSource::FromImage(const QImage& Image)
{
    const QImage image = Image.convertToFormat(QImage::Format_ARGB32);
    TIconPicture picture;
    picture.Width = image.width();
    picture.Height = image.height();
    picture.Pixels.resize(static_cast<size_t>(picture.Width) * picture.Height);
    for (int y = 0; y < picture.Height; ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(image.constScanLine(y)), picture.Width,
                    picture.Pixels.data() + static_cast<size_t>(y) * picture.Width);
    return picture;
}
