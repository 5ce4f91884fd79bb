#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace regista {

// One line of the register interchange file: semicolon-separated fields, Windows-1250 on disk
// (decoded before it gets here). The same text serves the import's report, whose lines carry
// a marker and the fields as the import normalised them.
class InterchangeLine {
public:
    // Splits a line into its fields. Blanks (codes 1 to 32) around fields are skipped and, outside
    // double quotes, end a field just as ";" does; a field in double quotes keeps blanks and ";"
    // and a doubled quote inside stands for one. Two separators give an empty field, a separator
    // at the very end one more empty field. An unterminated quote takes the rest of the line;
    // `unterminated` (when given) says so, since such a line cannot be trusted field by field.
    static QStringList split(QStringView line, bool *unterminated = nullptr);

    // True when the header line names the nine columns: PID, IMIE, NAZWISKO, WK, OKREG, INFO,
    // KLUB, ZNIZKA in any case, then a ninth beginning with SKLADKA; further columns are allowed.
    static bool isHeader(QStringView line);

    // A report line: the marker and the fields joined by ";". A field holding a character with
    // code 0 to 32, a double quote or ";" is quoted with its inner quotes doubled; an empty field
    // is written as nothing. No line end.
    static QString reportLine(QStringView marker, const QStringList &fields);
};

} // namespace regista
