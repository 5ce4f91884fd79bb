#pragma once

#include "RegisterSchema.h"

#include <QByteArray>
#include <QString>

namespace regista {

// Writes players as the register interchange file: Windows-1250, one player a line, fields
// joined by ";", lines ended by CR LF, a header line first. The import reads the same layout.
class InterchangeWriter {
public:
    InterchangeWriter();

    void addRecord(const wirs::PlayerRecord &record);
    // The file so far: the header and one line for each record added.
    const QByteArray &bytes() const { return m_bytes; }
    // Characters that Windows-1250 cannot hold, each once; they were written as "?".
    const QString &unmappableCharacters() const { return m_unmappable; }

    // "PID" and the field names from IMIE to SKLADKA.
    static QString headerLine();
    // One player's fields as written, without the line end: the coefficient with exactly one
    // decimal digit, a value holding a space in double quotes, everything else as stored.
    static QString recordLine(const wirs::PlayerRecord &record);

private:
    void appendLine(const QString &line);

    QByteArray m_bytes;
    QString m_unmappable;
};

} // namespace regista
