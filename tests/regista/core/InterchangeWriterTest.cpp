/*
 * Checks the bytes InterchangeWriter produces: the header, then one semicolon-separated line per
 * record added, in Windows-1250 with CR LF endings. Separate tests cover the quoting of values,
 * the coefficient's format, and the listing of characters Windows-1250 cannot hold. Single-field
 * rules go through the static recordLine, and whole outputs go through a writer fed by addRecord.
 */
#include "InterchangeWriter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using wirs::Field;
using wirs::PlayerRecord;

namespace {

// Arguments follow the header's column order, so each expected line reads left to right like the
// call.
PlayerRecord player(const QString &id, const QString &firstName, const QString &surname, const QString &wk,
                    const QString &district, const QString &info, const QString &club,
                    const QString &discount, const QString &fee)
{
    PlayerRecord r;
    r[Field::ID] = id;
    r[Field::IMIE] = firstName;
    r[Field::NAZWISKO] = surname;
    r[Field::WK] = wk;
    r[Field::OKREG] = district;
    r[Field::INFO] = info;
    r[Field::KLUB] = club;
    r[Field::ZNIZKA] = discount;
    r[Field::SKLADKA] = fee;
    return r;
}

// Bytes written out by hand: Windows-1250 (Ł = A3, ó = F3, ś = 9C, Ż = AF), CR LF after every
// line, the header first.
TEST(InterchangeWriter, WritesTheHeaderAndOneLinePerPlayerAsTheScoringSuiteReadsThem)
{
    regista::InterchangeWriter writer;
    writer.addRecord(player(u"00017"_s, u"Łucja"_s, u"Kowalska"_s, u"12"_s, u"MA"_s, u"K"_s, u"AZS Kraków"_s,
                            u"T"_s, QString()));
    writer.addRecord(
        player(u"90001"_s, u"Jan"_s, u"Żak"_s, u"0.5"_s, QString(), QString(), QString(), QString(), u"T"_s));
    // Traced from the input: the coefficient "12" becomes "12.0", the club with a space is quoted,
    // and an empty fee leaves an empty last field before CR LF.
    const QByteArray expected = "PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA\r\n"
                                "00017;\xA3ucja;Kowalska;12.0;MA;K;\"AZS Krak\xF3w\";T;\r\n"
                                "90001;Jan;\xAF"
                                "ak;0.5;;;;;T\r\n";
    EXPECT_EQ(writer.bytes(), expected);
    EXPECT_TRUE(writer.unmappableCharacters().isEmpty());
}

TEST(InterchangeWriter, AnEmptyRegisterGivesTheHeaderAlone)
{
    EXPECT_EQ(regista::InterchangeWriter().bytes(),
              QByteArray("PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA\r\n"));
}

// Only a space calls for quotes; a quote or ";" inside a value is written as it is.
TEST(InterchangeWriter, QuotesOnlyValuesWithASpaceAndChangesNothingInside)
{
    struct Case {
        QString club;
        QString written;
    };
    // Unlike InterchangeLine::reportLine, inner quotes are not doubled and ";" gets no quotes.
    // Only a space, leading or inner, brings quotes, and an empty club stays bare.
    const Case cases[] = {
        {u"Orzeł"_s, u"Orzeł"_s},     {u"Klub \"As\""_s, u"\"Klub \"As\"\""_s}, {u"A;B"_s, u"A;B"_s},
        {u" lead"_s, u"\" lead\""_s}, {u"two  spaces"_s, u"\"two  spaces\""_s}, {QString(), QString()},
    };
    for (const Case &c : cases) {
        const PlayerRecord r = player(u"00001"_s, u"Ewa"_s, u"Nowak"_s, u"1"_s, u"DS"_s, QString(), c.club,
                                      QString(), QString());
        EXPECT_EQ(regista::InterchangeWriter::recordLine(r),
                  u"00001;Ewa;Nowak;1.0;DS;;"_s + c.written + u";;"_s)
            << c.club.toStdString();
    }
}

// The coefficient always has one decimal digit and "." whatever the locale.
TEST(InterchangeWriter, WritesTheCoefficientWithExactlyOneDecimalDigit)
{
    // A missing coefficient is written as "0.0". section(u';', 3, 3) picks the fourth field, the
    // WK column.
    const std::pair<QString, QString> cases[] = {
        {u"0"_s, u"0.0"_s},   {u"1.5"_s, u"1.5"_s},  {u"12"_s, u"12.0"_s},
        {u"18"_s, u"18.0"_s}, {QString(), u"0.0"_s},
    };
    for (const auto &[stored, written] : cases) {
        const PlayerRecord r =
            player(u"00001"_s, u"A"_s, u"B"_s, stored, QString(), QString(), QString(), QString(), QString());
        EXPECT_EQ(regista::InterchangeWriter::recordLine(r).section(u';', 3, 3), written)
            << stored.toStdString();
    }
}

TEST(InterchangeWriter, ReportsCharactersThatWindows1250CannotHold)
{
    regista::InterchangeWriter writer;
    writer.addRecord(player(u"00001"_s, u"Jürgen"_s, u"Straße€"_s, u"1"_s, QString(), QString(), u"日本"_s,
                            QString(), QString()));
    // ü, ß and € are Windows-1250 characters; the two Japanese ones are not.
    EXPECT_EQ(writer.unmappableCharacters(), u"日本"_s);
    EXPECT_TRUE(writer.bytes().endsWith(";??;;\r\n"));
}

} // namespace
