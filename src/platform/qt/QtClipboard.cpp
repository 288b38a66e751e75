#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

#include "QtText.h"
#include "platform/Exception.h"

namespace {

const QMimeData* Contents()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

bool IsText(const std::string& Format) { return Format == CF_TEXT_FORMAT; }

// Every line end of Text (CR LF, CR or LF) as LineEnd.
std::string WithLineEnds(const std::string& Text, const char* LineEnd)
{
    std::string out;
    out.reserve(Text.size() + Text.size() / 16);
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += LineEnd;
        if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
            ++i;
    }
    return out;
}

// The desktop's text ends its lines with LF; the program's text with CR LF.
QString ToDesktopText(const std::string& Text) { return ToQString(WithLineEnds(Text, "\n")); }
std::string FromDesktopText(const QString& Text) { return WithLineEnds(FromQString(Text), "\r\n"); }
// Text read to be pasted: characters it loses on the way in are reported.
std::string PastedText(const QString& Text)
{
    return WithLineEnds(FromDesktopQString(Text, TDesktopTextSource::Clipboard), "\r\n");
}

}  // namespace

bool QtClipboard::HasFormat(const std::string& Format) const
{
    const QMimeData* data = Contents();
    if (!data)
        return false;
    if (IsText(Format))
        return data->hasText();
    return data->hasFormat(QString::fromStdString(Format));
}

std::string QtClipboard::GetData(const std::string& Format) const
{
    const QMimeData* data = Contents();
    if (!data)
        return {};
    if (IsText(Format))
        return data->hasText() ? PastedText(data->text()) : std::string();
    const QByteArray bytes = data->data(QString::fromStdString(Format));
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void QtClipboard::SetData(const TFormats& Formats)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw Exception("The clipboard is not available");
    auto data = std::make_unique<QMimeData>();
    for (const auto& [format, bytes] : Formats) {
        if (IsText(format))
            data->setText(ToDesktopText(bytes));
        else
            data->setData(QString::fromStdString(format),
                          QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    clipboard->setMimeData(data.release());  // the clipboard owns it
}

IClipboard::TFormats QtClipboard::GetAll() const
{
    TFormats all;
    const QMimeData* data = Contents();
    if (!data)
        return all;
    // Text first when the clipboard holds any, then the other formats as bytes. The other text
    // flavours (HTML, the encodings of the same text) and images are nothing this program reads.
    if (data->hasText())
        all.emplace_back(CF_TEXT_FORMAT, FromDesktopText(data->text()));
    for (const QString& format : data->formats()) {
        if (format.startsWith(QLatin1String("text/")) || format.startsWith(QLatin1String("image/")))
            continue;
        const QByteArray bytes = data->data(format);
        all.emplace_back(format.toStdString(), std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    }
    return all;
}
