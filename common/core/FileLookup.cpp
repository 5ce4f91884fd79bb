/*
 * Finds directory entries whose names match without regard to case, and takes the exact spelling
 * first. findFile turns the entry into a path, and findIgnoringCase tries the given path as it
 * stands before searching its directory.
 */
#include "FileLookup.h"

#include "NameCase.h"

#include <QFileInfo>

namespace wirs::files {

QString findEntry(const QString &directory, QStringView name, QDir::Filters filters)
{
    if (name.isEmpty())
        return {};
    const QStringList entries = QDir(directory).entryList(filters | QDir::NoDotAndDotDot, QDir::Name);
    const QString exact = name.toString();
    if (entries.contains(exact))
        return exact;
    const QString upper = upperText(name);
    for (const QString &entry : entries) {
        // The length check skips entries whose length differs from the upper-cased name before
        // upper-casing them.
        if (entry.size() == upper.size() && upperText(entry) == upper)
            return entry;
    }
    return {};
}

QString findFile(const QString &directory, QStringView name)
{
    const QString entry = findEntry(directory, name);
    return entry.isEmpty() ? QString() : QDir(directory).filePath(entry);
}

QString findIgnoringCase(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return path;
    const QDir dir = info.absoluteDir();
    // A path that ends in a separator has no file name, and a missing directory has nothing to
    // list.
    if (info.fileName().isEmpty() || !dir.exists())
        return {};
    return findFile(dir.path(), info.fileName());
}

} // namespace wirs::files
