#pragma once

#include <QIcon>
#include <QMimeDatabase>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "platform/ShellNamespace.h"

// Type names from the desktop's MIME database ("HTML document") and the system icon list: one list
// of icons from the icon provider, filled as kinds and types are first asked for. Index 0 is the
// generic file icon.
class QtShellTypeInfo : public IShellTypeInfo {
public:
    QtShellTypeInfo();

    std::string FileTypeName(const std::string& FileName) override;
    int IconIndex(TShellIconKind Kind, const std::string& FileName) override;

    // An icon of the list; a null icon for an index it does not hold.
    QIcon Icon(int Index) const;
    int IconCount() const { return static_cast<int>(FIcons.size()); }

private:
    // A name's type is its extension's: "page.html" and "index.html" share one lookup. Two parts
    // are kept ("x.tar.gz"), since some types are known by a double extension. A name without an
    // extension gives an empty key: it is a plain file, since asking the database by the whole name
    // costs a pattern match for every distinct name, thousands in a folder of generated files.
    static std::string LookupKey(const std::string& FileName);
    int AddIcon(const QString& Key, const QIcon& Icon);

    QMimeDatabase FDatabase;
    std::map<std::string, std::string> FTypeNames;
    std::map<std::string, int> FFileIcons;
    std::map<QString, int> FIconIndexes;
    std::vector<QIcon> FIcons;
};
