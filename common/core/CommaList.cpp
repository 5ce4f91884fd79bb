#include "CommaList.h"

#include "Blanks.h"

namespace wirs {

namespace {

constexpr QChar Quote = u'"';

// Reads a quoted item starting at the opening quote at `pos`; a doubled quote inside stands
// for one quote. Leaves `pos` after the closing quote, or at the end when there is none (an
// unterminated quote takes the rest of the text).
QString takeQuoted(QStringView text, qsizetype &pos, bool *unterminated)
{
    QString item;
    ++pos;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c == Quote) {
            if (pos + 1 < text.size() && text[pos + 1] == Quote) {
                item.append(Quote);
                pos += 2;
                continue;
            }
            ++pos;
            return item;
        }
        item.append(c);
        ++pos;
    }
    if (unterminated)
        *unterminated = true;
    return item;
}

QString takeUnquoted(QStringView text, qsizetype &pos, QChar separator)
{
    const qsizetype start = pos;
    while (pos < text.size() && text[pos].unicode() > 32 && text[pos] != separator)
        ++pos;
    return text.mid(start, pos - start).toString();
}

void skipBlanks(QStringView text, qsizetype &pos)
{
    while (pos < text.size() && blanks::isListBlank(text[pos]))
        ++pos;
}

} // namespace

QStringList splitCommaList(QStringView text, QChar separator, bool *unterminated)
{
    if (unterminated)
        *unterminated = false;
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text = text.first(nul);

    QStringList items;
    items.reserve(text.count(separator) + 1); // exact unless a quoted item holds the separator
    qsizetype pos = 0;
    skipBlanks(text, pos);
    while (pos < text.size()) {
        if (text[pos] == Quote)
            items.append(takeQuoted(text, pos, unterminated));
        else
            items.append(takeUnquoted(text, pos, separator));
        skipBlanks(text, pos);
        if (pos < text.size() && text[pos] == separator) {
            if (pos + 1 == text.size())
                items.append(QString());
            ++pos;
            skipBlanks(text, pos);
        }
    }
    return items;
}

} // namespace wirs
