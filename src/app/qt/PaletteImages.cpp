#include "PaletteImages.h"

#include <QPainter>
#include <QPainterPath>

#include "app/UserPalette.h"
#include "platform/qt/QtIconSource.h"

namespace {

// The work picture's fill: 0x008080 as a colour value, red and green at half strength.
const QColor Olive(0x80, 0x80, 0x00);

}  // namespace

QPixmap DefaultPaletteImage()
{
    // A plain piece of markup: a framed box with a pair of angle brackets.
    constexpr int Scale = 2;
    QPixmap pixmap(PaletteImageSize * Scale, PaletteImageSize * Scale);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(Scale, Scale);
        p.setPen(QPen(QColor(90, 90, 110), 1));
        p.setBrush(QColor(250, 246, 220));
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
        p.setPen(QPen(QColor(40, 90, 190), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath left;
        left.moveTo(6.5, 5.5);
        left.lineTo(4, 8);
        left.lineTo(6.5, 10.5);
        p.drawPath(left);
        QPainterPath right;
        right.moveTo(9.5, 5.5);
        right.lineTo(12, 8);
        right.lineTo(9.5, 10.5);
        p.drawPath(right);
    }
    // Set only after painting: a painter opened on a pixmap with ratio 2 scales by itself, so x =
    // 12 would land on pixel 48, not 24.
    pixmap.setDevicePixelRatio(Scale);
    return pixmap;
}

QImage PaletteButtonImage(const std::optional<TIconPicture>& Icon)
{
    // The icon is drawn unstretched from the top left; a smaller one leaves fill around it.
    QImage work(LargeIconSize, LargeIconSize, QImage::Format_ARGB32_Premultiplied);
    work.fill(Olive);
    if (Icon) {
        QPainter p(&work);
        p.drawImage(0, 0, QtIconSource::ToImage(*Icon));
    }
    // Scaled pixel by pixel, so that the fill stays the one colour the mask takes away.
    QImage small = work.scaled(PaletteImageSize, PaletteImageSize, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                       .convertToFormat(QImage::Format_ARGB32);
    // The top right pixel after scaling decides which colour becomes transparent. Without an icon
    // all pixels match it, so the result is fully transparent.
    const QRgb key = small.pixel(PaletteImageSize - 1, 0);
    for (int y = 0; y < small.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(small.scanLine(y));
        for (int x = 0; x < small.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return small;
}

std::optional<QImage> PaletteSpecImage(const std::string& Spec)
{
    const TIconSpec spec = ParseIconSpec(Spec);
    if (!IconSpecFileExists(spec) || !spec.Number)
        return std::nullopt;
    // A failed extraction still gives a picture here, the fully transparent one; IconSpecPicture
    // returns none.
    return PaletteButtonImage(IconSource().ExtractIcon(spec.FileName, *spec.Number));
}

std::optional<QImage> IconSpecPicture(const std::string& Spec)
{
    const TIconSpec spec = ParseIconSpec(Spec);
    if (!IconSpecFileExists(spec) || !spec.Number)
        return std::nullopt;
    const std::optional<TIconPicture> icon = IconSource().ExtractIcon(spec.FileName, *spec.Number);
    if (!icon)
        return std::nullopt;
    return QtIconSource::ToImage(*icon);
}
