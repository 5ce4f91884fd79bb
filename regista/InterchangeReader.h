#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace regista {

// The lines of an interchange source (a file, or the bytes of a download), one at a time, so
// that no source is ever held whole as text. The encoding is the source's own: UTF-8 when its
// bytes begin with the UTF-8 byte-order mark, or are all valid UTF-8 and hold at least one
// multi-byte sequence (a file saved from a spreadsheet); Windows-1250 otherwise. CR LF, CR or
// LF ends a line; a line end at the very end adds no line. A line longer than MaxLineBytes is
// not held whole either: its beginning is given and it is marked too long.
class InterchangeReader {
public:
    static constexpr qsizetype MaxLineBytes = 64 * 1024;

    // `device` is open for reading. One that can seek is read through once first, to tell its
    // encoding; one that cannot is taken as Windows-1250 unless it begins with the mark.
    explicit InterchangeReader(QIODevice &device);

    // The next line; false at the end of the source or when it cannot be read (see failed()).
    bool next(QString &line, bool *tooLong = nullptr);
    bool isUtf8() const { return m_utf8; }
    bool failed() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    // Whether bytes are all valid UTF-8 holding at least one multi-byte sequence.
    static bool looksLikeUtf8(QByteArrayView bytes);

private:
    bool fill();
    bool atLineEndOrFill();

    QIODevice &m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_utf8 = false;
    bool m_skipLineFeed = false; // a CR ended the last line; a LF right after it belongs to it
    bool m_atEnd = false;
    QString m_error;
};

} // namespace regista
