/*
 * Answers desktop requests by handing each to an outside helper: the desktop opener, Qt's MIME
 * database, GIO or Qt's trash support. Paths pass through the file-name encoding, while
 * application names and error texts become code page bytes. Failures come back as a return value
 * with a text in Error. The path of the last trashed item is kept between calls.
 */
#include "QtShellDesktop.h"

#include <QFile>
#include <QMimeType>

#include "GioApplications.h"
#include "QtText.h"
#include "platform/DesktopLaunch.h"

TOpenState QtShellDesktop::Open(const std::string& Path, std::string& Error, TOpenEnded Ended)
{
    return RunDesktopOpener(Path, Error, std::move(Ended));
}

std::string QtShellDesktop::MimeType(const std::string& Path)
{
    const QMimeType type = FDatabase.mimeTypeForFile(FileNameToQString(Path));
    return type.isValid() ? type.name().toStdString() : std::string();
}

std::vector<TDesktopApplication> QtShellDesktop::ApplicationsFor(const std::string& MimeType)
{
    std::vector<TDesktopApplication> result;
    for (const TGioApplication& app : GioApplicationsFor(MimeType))
        result.push_back({app.Id, FromQString(QString::fromStdString(app.Name))});
    return result;
}

std::string QtShellDesktop::DefaultApplicationFor(const std::string& MimeType)
{
    // The GIO lookup runs only when the first query gives an empty id; the result is empty when
    // both do.
    std::string id = QueryDesktopDefault(MimeType);
    if (id.empty())
        id = GioDefaultApplicationFor(MimeType);
    return id;
}

bool QtShellDesktop::OpenWith(const std::string& ApplicationId, const std::vector<std::string>& Paths,
                              std::string& Error)
{
    std::string error;
    if (GioLaunch(ApplicationId, Paths, error))
        return true;
    // Error is written on failure only; a successful launch leaves the caller's string as it was.
    Error = FromQString(QString::fromStdString(error));
    return false;
}

bool QtShellDesktop::MoveToTrash(const std::string& Path, std::string& Error)
{
    // Cleared before the attempt, so a failed move cannot leave the path of an earlier one.
    FLastTrashedPath.clear();
    QFile file(FileNameToQString(Path));
    if (!file.moveToTrash()) {
        Error = FromQString(file.errorString());
        return false;
    }
    // The file now names the item in the trash.
    FLastTrashedPath = FileNameFromQString(file.fileName());
    return true;
}
