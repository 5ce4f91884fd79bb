#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace regista {

// A register table of the older suite, a Paradox file, read whole: every record's fields as
// text in field order (Windows-1250 decoded; numbers in their shortest form with "."; an empty
// or unsupported field as empty text). Used once, by the register conversion.
class ParadoxTable {
public:
    // False with errorString() when the file cannot be read or is no sound Paradox table.
    bool read(const QString &path);

    int fieldCount() const { return m_fieldCount; }
    const QList<QStringList> &records() const { return m_records; }
    QString errorString() const { return m_error; }

    // Whether the bytes are a Paradox table that pxlib may open and read without looping or
    // reaching outside its buffers: the header is one pxlib reads as it is meant (a known
    // version, no encryption), every field has the width pxlib's reader of its type takes and
    // the fields fill the record, and the chain of data blocks, walked as pxlib walks it,
    // stays inside the file, meets no block twice and holds the records the header counts.
    // Empty when sound, else why not.
    static QString checkStructure(const QByteArray &bytes);

private:
    int m_fieldCount = 0;
    QList<QStringList> m_records;
    QString m_error;
};

} // namespace regista
