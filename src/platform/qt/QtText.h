#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

// The Qt boundary for text: code page bytes <-> QString, one character per byte both ways, so
// every byte survives the round trip. Characters the code page lacks become "?".
QString ToQString(std::string_view Text);
std::string FromQString(const QString& Text);

// Text the user brings in from the desktop: the clipboard's text, an input method's. It is
// converted as FromQString does, and the characters that became "?" are reported, when there are
// any, so that the user learns of them instead of finding question marks later.
enum class TDesktopTextSource { Clipboard, InputMethod };
std::string FromDesktopQString(const QString& Text, TDesktopTextSource Source);
using TReplacedCharactersHandler = std::function<void(TDesktopTextSource Source, int Count)>;
// Installs the handler of those reports (none: they go nowhere); returns the one it replaces.
TReplacedCharactersHandler SetReplacedCharactersHandler(TReplacedCharactersHandler Handler);

// File names are bytes as the file system gives them; they are shown and taken through the
// system's file-name encoding, never through the code page.
QString FileNameToQString(const std::string& FileName);
std::string FileNameFromQString(const QString& FileName);
