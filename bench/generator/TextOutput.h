#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <stdexcept>

namespace wirs::generator {

// Generated text must survive the trip to disk unchanged; a character that Windows-1250
// cannot hold is a fault of the generator, not something to paper over with "?".
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Windows-1250 bytes of the text; throws EncodingError on a character it cannot hold.
QByteArray encodeStrict(QStringView text);

// Lines in Windows-1250, each ended by CR LF (the last one too).
QByteArray crlfLines(const QStringList &lines);

// Writes the whole file atomically (a temporary file, then a rename). False with a reason.
bool saveBytes(const QString &path, const QByteArray &bytes, QString *error);

} // namespace wirs::generator
