/*
 * Turns a QIODevice into decoded lines without holding the whole source. The constructor settles
 * the encoding once: a leading UTF-8 mark is skipped and means UTF-8; otherwise a seekable device
 * is read to its end through Utf8Check in 64 KiB blocks and then sought back to where it started.
 * next draws bytes through fill, which refills one block buffer, cuts each line at CR or LF, caps
 * it at MaxLineBytes and decodes it as UTF-8 or Windows-1250. A read error is kept as a Polish
 * message in m_error, and fill reads nothing after that.
 */
#include "InterchangeReader.h"

#include "Cp1250.h"
#include "PolishTexts.h"

#include <QIODevice>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

constexpr qsizetype BlockBytes = 64 * 1024;
constexpr char Utf8Mark[] = "\xEF\xBB\xBF";
constexpr qsizetype Utf8MarkBytes = 3;

// A UTF-8 check that runs over a source block by block: the state of a sequence cut by the end
// of a block carries over to the next.
class Utf8Check {
public:
    // Once m_invalid is set, nothing more is looked at. A sequence left open at a block's end
    // keeps m_pending, m_length and the range for its second byte, so the next call carries on
    // with it.
    void feed(QByteArrayView bytes)
    {
        for (const char ch : bytes) {
            if (m_invalid)
                return;
            const auto c = static_cast<unsigned char>(ch);
            if (m_pending > 0) {
                // Only the byte right after the lead byte (pending == length - 1) is
                // range-checked. For example, E0 needs A0 to BF next, so the overlong E0 80 80 is
                // refused.
                if ((c & 0xC0) != 0x80 || (m_pending == m_length - 1 && (c < m_low || c > m_high))) {
                    m_invalid = true;
                    return;
                }
                --m_pending;
                continue;
            }
            if (c < 0x80)
                continue;
            m_multiByte = true;
            // The second byte's range rules out overlong forms, surrogates and code points
            // past U+10FFFF.
            m_low = 0x80;
            m_high = 0xBF;
            if (c >= 0xC2 && c <= 0xDF) {
                m_length = 2;
            } else if (c >= 0xE0 && c <= 0xEF) {
                m_length = 3;
                if (c == 0xE0)
                    m_low = 0xA0;
                else if (c == 0xED)
                    m_high = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                m_length = 4;
                if (c == 0xF0)
                    m_low = 0x90;
                else if (c == 0xF4)
                    m_high = 0x8F;
            } else {
                m_invalid = true;
                return;
            }
            m_pending = m_length - 1;
        }
    }
    // Input that ends mid-sequence, or that held only ASCII, does not count as UTF-8; pure ASCII
    // then reads the same as Windows-1250.
    bool isUtf8() const { return !m_invalid && m_pending == 0 && m_multiByte; }

private:
    int m_pending = 0;
    int m_length = 0;
    unsigned char m_low = 0x80, m_high = 0xBF;
    bool m_multiByte = false;
    bool m_invalid = false;
};

} // namespace

bool InterchangeReader::looksLikeUtf8(QByteArrayView bytes)
{
    Utf8Check check;
    check.feed(bytes);
    return check.isUtf8();
}

InterchangeReader::InterchangeReader(QIODevice &device) : m_device(device)
{
    // peek leaves the bytes in place, so a source without the mark is scanned or read from its
    // true start.
    const QByteArray head = m_device.peek(Utf8MarkBytes);
    if (head == QByteArrayView(Utf8Mark, Utf8MarkBytes)) {
        m_utf8 = true;
        m_device.skip(Utf8MarkBytes);
        return;
    }
    // A sequential device cannot be sought back after a scan, so it keeps the Windows-1250
    // default.
    if (m_device.isSequential())
        return;
    const qint64 start = m_device.pos();
    Utf8Check check;
    QByteArray block(BlockBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 read = m_device.read(block.data(), block.size());
        // After a read error the device is not sought back and m_utf8 stays false; failed()
        // reports it.
        if (read < 0) {
            m_error = wirs::polishSystemError(m_device.errorString());
            return;
        }
        if (read == 0)
            break;
        check.feed(QByteArrayView(block.constData(), read));
    }
    m_utf8 = check.isUtf8();
    m_device.seek(start);
}

// Reads the next block; false at the end of the source or on a read error.
bool InterchangeReader::fill()
{
    if (m_atEnd || failed())
        return false;
    // The buffer is grown to a full block for the read, then shrunk to the count actually read.
    m_buffer.resize(BlockBytes);
    const qint64 read = m_device.read(m_buffer.data(), BlockBytes);
    if (read < 0) {
        m_error = wirs::polishSystemError(m_device.errorString());
        m_buffer.clear();
        return false;
    }
    m_buffer.resize(read);
    m_pos = 0;
    if (read == 0) {
        m_atEnd = true;
        return false;
    }
    return true;
}

bool InterchangeReader::atLineEndOrFill()
{
    // True while unread bytes remain, refilling the buffer once it is used up.
    return m_pos < m_buffer.size() || fill();
}

bool InterchangeReader::next(QString &line, bool *tooLong)
{
    if (m_skipLineFeed) {
        m_skipLineFeed = false;
        // The LF of a CR LF pair may sit in the next block, so it is skipped only when the next
        // line is asked for.
        if (atLineEndOrFill() && m_buffer.at(m_pos) == '\n')
            ++m_pos;
    }
    QByteArray bytes;
    bool cut = false;
    bool any = false;
    while (atLineEndOrFill()) {
        any = true;
        const char *begin = m_buffer.constData() + m_pos;
        const qsizetype available = m_buffer.size() - m_pos;
        qsizetype length = 0;
        while (length < available && begin[length] != '\r' && begin[length] != '\n')
            ++length;
        // Bytes beyond MaxLineBytes are still consumed up to the line end but dropped. For
        // example, a 70000-byte line yields its first 65536 bytes with tooLong set.
        const qsizetype room = MaxLineBytes - bytes.size();
        if (length > room)
            cut = true;
        bytes.append(begin, std::min(length, room));
        m_pos += length;
        // The line end lies in this block, so it is stepped over; otherwise the line continues
        // into the next block.
        if (length < available) {
            m_skipLineFeed = begin[length] == '\r';
            ++m_pos;
            break;
        }
    }
    // any is false only when no byte was left, so a line end at the very end adds no empty line. A
    // read error mid-line drops the partial line.
    if (!any || failed())
        return false;
    line = m_utf8 ? QString::fromUtf8(bytes) : wirs::cp1250::toUnicode(bytes);
    if (tooLong)
        *tooLong = cut;
    return true;
}

} // namespace regista
