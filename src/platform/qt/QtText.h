#pragma once

#include <QString>
#include <string>
#include <string_view>

// The Qt boundary for text: code page bytes <-> QString, one character per byte both ways, so
// every byte survives the round trip. Characters the code page lacks become "?".
QString ToQString(std::string_view Text);
std::string FromQString(const QString& Text);

// File names are bytes as the file system gives them; they are shown and taken through the
// system's file-name encoding, never through the code page.
QString FileNameToQString(const std::string& FileName);
std::string FileNameFromQString(const QString& FileName);
