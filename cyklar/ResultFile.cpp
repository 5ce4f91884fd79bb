/*
 * Reads a tournament's result file: the bytes are decoded from Windows-1250 into one text, cut
 * into lines, and each line into comma items. The first line's first item is the description; each
 * later line with an identifier and points becomes a ResultLine.
 */
#include "ResultFile.h"

#include "CommaList.h"
#include "Cp1250.h"

#include <QFile>
#include <QFileInfo>

namespace cyklar {

namespace {

// "a\r\nb\rc\n" gives "a", "b", "c": CR LF counts as one break, and a final break adds no empty
// line, though empty lines in between are passed on.
template <typename LineHandler> void forEachLine(const QString &text, LineHandler handle)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        handle(QStringView(text).mid(start, end - start));
        if (end + 1 < size && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

} // namespace

ResultFile parseResultFile(const QByteArray &bytes)
{
    ResultFile result;
    bool first = true;
    forEachLine(wirs::cp1250::toUnicode(bytes), [&](QStringView line) {
        const QStringList items = wirs::splitCommaList(line);
        // The first line is used up even when it is empty; the description then stays empty.
        if (first) {
            first = false;
            if (!items.isEmpty())
                result.description = items.front();
            return;
        }
        if (items.size() < 2 || items[0].isEmpty())
            return;
        result.lines.append({items[0], items[1]});
    });
    return result;
}

bool readResultFile(const QString &path, ResultFile &result)
{
    // Reset first, so a false return leaves an empty result.
    result = ResultFile();
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A file with NUL bytes is no text: it gives no tournament rather than a garbled one.
    if (!bytes.contains('\0'))
        result = parseResultFile(bytes);
    // True also for a file with NUL bytes: it was read, but it gives an empty result.
    return true;
}

} // namespace cyklar
