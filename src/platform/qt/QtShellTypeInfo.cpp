/*
 * Gives file names a type name and an index into one growing icon list. Both lookups reduce the
 * name to a key made from its extension and ask the MIME database once per key, keeping the answer
 * in a map. Icons for folders, drives and the like are keyed by fixed strings instead. Indexes
 * stay valid for the object's life because icons are only ever appended.
 */
#include "QtShellTypeInfo.h"

#include <QAbstractFileIconProvider>
#include <QFileIconProvider>
#include <QMimeType>

#include "QtText.h"

QtShellTypeInfo::QtShellTypeInfo()
{
    // Has to be the first icon added: IconIndex returns 0 for names without a key and for unknown
    // types, and relies on this icon being there.
    AddIcon(QStringLiteral("file"), QFileIconProvider().icon(QAbstractFileIconProvider::File));
}

std::string QtShellTypeInfo::LookupKey(const std::string& FileName)
{
    // "page.html" gives "x.html" and "a.tar.gz" gives "x.tar.gz", but "v1.2.txt" gives "x.2.txt".
    // A dot at position 0 does not count as an extension: ".profile" gives an empty key and
    // ".a.txt" gives "x.txt".
    const std::size_t last = FileName.find_last_of('.');
    if (last == std::string::npos || last == 0)
        return std::string();
    const std::size_t before = FileName.find_last_of('.', last - 1);
    return "x" + FileName.substr(before == std::string::npos || before == 0 ? last : before);
}

std::string QtShellTypeInfo::FileTypeName(const std::string& FileName)
{
    const std::string key = LookupKey(FileName);
    if (key.empty())
        return std::string();
    if (const auto it = FTypeNames.find(key); it != FTypeNames.end())
        return it->second;
    // MatchExtension goes by the name alone, so the made-up key works although no such file
    // exists.
    const QMimeType type = FDatabase.mimeTypeForFile(FileNameToQString(key), QMimeDatabase::MatchExtension);
    std::string name = type.isValid() && !type.isDefault() ? FromQString(type.comment()) : std::string();
    // An empty name is stored too, so an unknown extension is not looked up again.
    FTypeNames.emplace(key, name);
    return name;
}

int QtShellTypeInfo::AddIcon(const QString& Key, const QIcon& Icon)
{
    // For a key already present the passed icon is ignored and the old index returned.
    if (const auto it = FIconIndexes.find(Key); it != FIconIndexes.end())
        return it->second;
    FIcons.push_back(Icon);
    const int index = static_cast<int>(FIcons.size()) - 1;
    FIconIndexes.emplace(Key, index);
    return index;
}

int QtShellTypeInfo::IconIndex(TShellIconKind Kind, const std::string& FileName)
{
    // A kind's icon is made once: the icon provider reads its pictures from disk every time it is
    // asked, which a folder of thousands of sub-folders would pay for each of them.
    const auto cached = [this](const QString& Key, const auto& Make) {
        if (const auto it = FIconIndexes.find(Key); it != FIconIndexes.end())
            return it->second;
        // Make runs only on a miss, which is why callers pass a function and not a finished icon.
        return AddIcon(Key, Make());
    };
    const auto provided = [](QAbstractFileIconProvider::IconType Type) { return QFileIconProvider().icon(Type); };
    switch (Kind) {
    case TShellIconKind::Folder:
        return cached(QStringLiteral("folder"), [&] { return provided(QAbstractFileIconProvider::Folder); });
    case TShellIconKind::OpenFolder:
        return cached(QStringLiteral("folder-open"), [&] {
            return QIcon::fromTheme(QStringLiteral("folder-open"), provided(QAbstractFileIconProvider::Folder));
        });
    case TShellIconKind::Drive:
        return cached(QStringLiteral("drive"), [&] { return provided(QAbstractFileIconProvider::Drive); });
    case TShellIconKind::Removable:
        return cached(QStringLiteral("removable"), [&] {
            return QIcon::fromTheme(QStringLiteral("drive-removable-media"), provided(QAbstractFileIconProvider::Drive));
        });
    case TShellIconKind::Home:
        return cached(QStringLiteral("home"), [&] {
            return QIcon::fromTheme(QStringLiteral("user-home"), provided(QAbstractFileIconProvider::Folder));
        });
    case TShellIconKind::Computer:
        return cached(QStringLiteral("computer"), [&] { return provided(QAbstractFileIconProvider::Computer); });
    case TShellIconKind::Desktop:
        return cached(QStringLiteral("desktop"), [&] { return provided(QAbstractFileIconProvider::Desktop); });
    case TShellIconKind::File:
        break;
    }
    // Only the File kind gets here; the other cases have returned, without looking at FileName.
    const std::string key = LookupKey(FileName);
    if (key.empty())
        return 0;
    if (const auto it = FFileIcons.find(key); it != FFileIcons.end())
        return it->second;
    const QMimeType type = FDatabase.mimeTypeForFile(FileNameToQString(key), QMimeDatabase::MatchExtension);
    int index = 0;
    if (type.isValid() && !type.isDefault()) {
        const QIcon generic = Icon(0);
        // The theme is tried for the type's own icon, then for its generic one, and last comes the
        // plain file icon.
        const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), generic));
        // Extensions of the same type share one icon through this key; the prefix keeps type names
        // apart from fixed keys such as "folder".
        index = AddIcon(QStringLiteral("type:") + type.name(), icon);
    }
    FFileIcons.emplace(key, index);
    return index;
}

QIcon QtShellTypeInfo::Icon(int Index) const
{
    return Index >= 0 && Index < IconCount() ? FIcons[static_cast<std::size_t>(Index)] : QIcon();
}
