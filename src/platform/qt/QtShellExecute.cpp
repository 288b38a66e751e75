/*
 * Turns a target into a local-file or address URL and passes it to the desktop, returning its
 * verdict.
 */
#include "QtShellExecute.h"

#include <QDesktopServices>
#include <QUrl>

#include "QtText.h"

bool QtShellExecute::Open(const std::string& Target)
{
    const bool local = !Target.empty() && (Target[0] == '/' || Target.find("://") == std::string::npos);
    const QUrl url = local ? QUrl::fromLocalFile(FileNameToQString(Target)) : QUrl::fromUserInput(ToQString(Target));
    return QDesktopServices::openUrl(url);
}
