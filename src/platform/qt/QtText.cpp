/*
 * Converts text between QString and the program's byte strings. Ordinary text goes character by
 * character through the code page tables, and file names through Qt's file-name encoding. Both
 * conversions to code page bytes share Convert, which counts the characters it had to replace;
 * only the desktop variant passes that count on to the installed handler.
 */
#include "QtText.h"

#include <QFile>

#include "platform/CodePage.h"

QString ToQString(std::string_view Text)
{
    QString s;
    s.resize(static_cast<qsizetype>(Text.size()));
    QChar* out = s.data();
    for (size_t i = 0; i < Text.size(); ++i)
        out[i] = QChar(ByteToUnicode(static_cast<unsigned char>(Text[i])));
    return s;
}

namespace {

std::string Convert(const QString& Text, int& Replaced)
{
    std::string s;
    s.reserve(static_cast<size_t>(Text.size()));
    // Taken as whole code points, so a character stored as a surrogate pair becomes one "?" and
    // counts once, not twice.
    const QList<uint> ucs4 = Text.toUcs4();
    for (uint u : ucs4) {
        const int b = UnicodeToByte(u);
        if (b < 0)
            ++Replaced;
        s += static_cast<char>(b < 0 ? '?' : b);
    }
    return s;
}

TReplacedCharactersHandler& ReplacedCharactersHandler()
{
    // Made on first use and empty until a handler is installed.
    static TReplacedCharactersHandler handler;
    return handler;
}

}  // namespace

std::string FromQString(const QString& Text)
{
    int replaced = 0;
    return Convert(Text, replaced);
}

std::string FromDesktopQString(const QString& Text, TDesktopTextSource Source)
{
    int replaced = 0;
    std::string s = Convert(Text, replaced);
    // An empty std::function throws when called, so the handler is tested as well as the count.
    if (replaced > 0 && ReplacedCharactersHandler())
        ReplacedCharactersHandler()(Source, replaced);
    return s;
}

TReplacedCharactersHandler SetReplacedCharactersHandler(TReplacedCharactersHandler Handler)
{
    // The moved-from slot has no dependable content until the next line assigns it.
    TReplacedCharactersHandler previous = std::move(ReplacedCharactersHandler());
    ReplacedCharactersHandler() = std::move(Handler);
    return previous;
}

QString FileNameToQString(const std::string& FileName)
{
    return QFile::decodeName(QByteArray(FileName.data(), static_cast<qsizetype>(FileName.size())));
}

std::string FileNameFromQString(const QString& FileName)
{
    const QByteArray bytes = QFile::encodeName(FileName);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
