#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

#include "platform/IconSource.h"

// Icons through Qt's image readers. The program's own executable stands for the icon set compiled
// into it (a resource folder whose files are named by their number: "0.ico", "1.ico", ...); an icon
// file (.ico) holds one icon, the size nearest the large icon's being taken of the sizes it comes
// in; any other picture Qt reads is one icon. Files are recognised by their content, not their
// name, and only regular files are read: a name that leads to a pipe or a device has no icon.
class QtIconSource : public IIconSource {
public:
    explicit QtIconSource(const QString& ProgramIconFolder);

    int IconCount(const std::string& FileName) override;
    std::optional<TIconPicture> ExtractIcon(const std::string& FileName, int Index) override;

    // The program's first icon in every size it comes in: the windows' icon.
    QIcon ProgramIcon() const;

    static QImage ToImage(const TIconPicture& Picture);
    static TIconPicture FromImage(const QImage& Image);

private:
    // Whether FileName is the running program's executable.
    bool IsProgram(const std::string& FileName) const;

    QStringList FProgramIcons;
};
