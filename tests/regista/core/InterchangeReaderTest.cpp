/*
 * Feeds bytes to InterchangeReader through a QBuffer and checks how it ends lines, which encoding
 * it reports, and how it handles a line that is too long. Every test goes through readAll, which
 * gathers each line with its too-long flag.
 */
#include "InterchangeReader.h"

#include "Cp1250.h"

#include <QBuffer>
#include <QStringList>
#include <gtest/gtest.h>

using namespace regista;
using namespace Qt::StringLiterals;

namespace {

struct ReadLines {
    QStringList lines;
    QList<bool> tooLong;
    bool utf8 = false;
};

// Takes the bytes by value because QBuffer needs a non-const array. It reads isUtf8 before the
// first next, and after the loop it expects failed to be false, so a read error fails the calling
// test.
ReadLines readAll(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    InterchangeReader reader(buffer);
    ReadLines read;
    read.utf8 = reader.isUtf8();
    QString line;
    bool tooLong = false;
    while (reader.next(line, &tooLong)) {
        read.lines << line;
        read.tooLong << tooLong;
    }
    EXPECT_FALSE(reader.failed());
    return read;
}

TEST(InterchangeReaderTest, EveryLineEndEndsALineAndTheLastOneAddsNone)
{
    // A CR LF cut by the end of a block is still one line end.
    const QByteArray longFirst = QByteArray(64 * 1024 - 1, 'x') + "\r\ny";
    // CR LF, a lone CR and a lone LF each end a line, but LF then CR counts as two ends, giving
    // "a", "", "b". A final line end adds no empty line, and empty input gives none. In longFirst,
    // 64 KiB − 1 bytes put the CR last in one block and its LF first in the next.
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\rc\nd", {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        {"a\r\n\r\nb\r\n", {u"a"_s, QString(), u"b"_s}},
        {"a\n\rb", {u"a"_s, QString(), u"b"_s}},
        {"a\r\r\n", {u"a"_s, QString()}},
        {"", {}},
        {"\r\n", {QString()}},
        {longFirst, {QString(64 * 1024 - 1, u'x'), u"y"_s}},
    };
    for (const auto &c : cases) {
        const ReadLines read = readAll(c.bytes);
        EXPECT_EQ(read.lines, c.lines) << c.bytes.left(20).toStdString();
        EXPECT_FALSE(read.tooLong.contains(true));
    }
}

TEST(InterchangeReaderTest, TheSourceSaysItsEncoding)
{
    const QString name = u"Łucja Żółć"_s;
    // A UTF-8 letter cut by the end of the first block.
    const QByteArray acrossBlocks = QByteArray(64 * 1024 - 1, 'x') + "\r\n" + name.toUtf8();
    // A byte-order mark or valid UTF-8 with non-ASCII letters means UTF-8. Pure ASCII is reported
    // as not UTF-8. A single invalid byte makes the whole input read as Windows-1250.
    const struct {
        const char *what;
        QByteArray bytes;
        bool utf8;
        QString line; // the last line read
    } cases[] = {
        {"Windows-1250", wirs::cp1250::fromUnicode(name), false, name},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + name.toUtf8(), true, name},
        {"UTF-8 without the mark", name.toUtf8(), true, name},
        {"UTF-8 across a block's end", acrossBlocks, true, name},
        {"plain ASCII", "Jan Nowak", false, u"Jan Nowak"_s},
        // Valid UTF-8 but for one byte: the file is not UTF-8.
        {"nearly UTF-8", name.toUtf8() + "\xA3", false, wirs::cp1250::toUnicode(name.toUtf8() + "\xA3")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ReadLines read = readAll(c.bytes);
        EXPECT_EQ(read.utf8, c.utf8);
        ASSERT_FALSE(read.lines.isEmpty());
        EXPECT_EQ(read.lines.last(), c.line);
    }
    EXPECT_FALSE(InterchangeReader::looksLikeUtf8("\xC0\xAF"));     // an overlong form
    EXPECT_FALSE(InterchangeReader::looksLikeUtf8("\xED\xA0\x80")); // a surrogate
    EXPECT_FALSE(InterchangeReader::looksLikeUtf8("\xC5"));         // cut short
}

TEST(InterchangeReaderTest, ALineTooLongIsCutAndMarkedAndTheNextOneIsWhole)
{
    // A 1 MiB line of ";" is cut to MaxLineBytes characters and flagged. The rest of it, up to its
    // line end, is skipped, so "next" comes back whole and unflagged.
    const QByteArray bytes = QByteArray(1024 * 1024, ';') + "\r\nnext\r\n";
    const ReadLines read = readAll(bytes);
    ASSERT_EQ(read.lines.size(), 2);
    EXPECT_EQ(read.lines[0].size(), InterchangeReader::MaxLineBytes);
    EXPECT_EQ(read.tooLong, (QList<bool>{true, false}));
    EXPECT_EQ(read.lines[1], u"next"_s);
}

} // namespace
