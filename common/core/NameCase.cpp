#include "NameCase.h"

#include "Blanks.h"
#include "Cp1250.h"

namespace wirs {

namespace {

// Unicode's simple case mapping, kept only where both forms are Windows-1250 characters:
// the names are stored in Windows-1250, so a case change must never leave the code page
// (µ would become Greek Mu, ß has no single capital).
QChar mapWithin1250(QChar c, QChar mapped)
{
    if (mapped == c || !cp1250::canEncode(c) || !cp1250::canEncode(mapped))
        return c;
    return mapped;
}

} // namespace

QChar upperChar(QChar c)
{
    return mapWithin1250(c, c.toUpper());
}

QChar lowerChar(QChar c)
{
    return mapWithin1250(c, c.toLower());
}

QString upperText(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = upperChar(text[i]);
    return result;
}

QString lowerText(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = lowerChar(text[i]);
    return result;
}

QString trimText(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blanks::isSpaceOrControl(text[begin]))
        ++begin;
    while (end > begin && blanks::isSpaceOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

QString trimText(const QString &text)
{
    const qsizetype size = text.size();
    if (size == 0 || (!blanks::isSpaceOrControl(text[0]) && !blanks::isSpaceOrControl(text[size - 1])))
        return text;
    return trimText(QStringView(text));
}

QString capitalizeName(QStringView text)
{
    QString name = lowerText(trimText(text));
    if (name.isEmpty())
        return name;
    name[0] = upperChar(name[0]);
    // Only a blank or a hyphen from the second character on starts a new capital; one in the
    // first position raises nothing, and one in the last has nothing to raise.
    for (qsizetype p = 1; p + 1 < name.size(); ++p) {
        if (name[p] == u' ' || name[p] == u'-')
            name[p + 1] = upperChar(name[p + 1]);
    }
    return name;
}

} // namespace wirs
