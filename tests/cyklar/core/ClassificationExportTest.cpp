#include "ClassificationExport.h"
#include "../CyklarPrinters.h"
#include "ProcessFormats.h"
#include "TestEnvironment.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using cyklar::Classification;

namespace {

wirs::PlayerRecord player(const QString &first, const QString &surname, const QString &wk,
                          const QString &district, const QString &info)
{
    wirs::PlayerRecord r;
    r[wirs::Field::IMIE] = first;
    r[wirs::Field::NAZWISKO] = surname;
    r[wirs::Field::WK] = wk;
    r[wirs::Field::OKREG] = district;
    r[wirs::Field::INFO] = info;
    return r;
}

// Three players over two tournaments: 00001 scored only in the first (an empty cell in the
// second), 00002 only in the second, 90001 is in no register.
Classification smallClassification(const QHash<QString, wirs::PlayerRecord> &registers)
{
    const cyklar::PlayerLookup lookup = [&](const QString &id) -> std::optional<wirs::PlayerRecord> {
        if (registers.contains(id))
            return registers.value(id);
        return std::nullopt;
    };
    Classification c;
    c.setPoints(u"00001"_s, 0, u"10"_s, lookup);
    c.setPoints(u"90001"_s, 0, u"3"_s, lookup);
    c.setPoints(u"00002"_s, 1, u"7"_s, lookup);
    c.setPoints(u"90001"_s, 1, u"2"_s, lookup);
    c.recalculateTotals();
    c.sort(Classification::Suma);
    return c;
}

const QHash<QString, wirs::PlayerRecord> PolishPlayers{
    {u"00001"_s, player(u"Łukasz"_s, u"Żółć"_s, u"2.5"_s, u"MA"_s, u"K"_s)},
    // A ";" and a double quote inside a value are written as they are.
    {u"00002"_s, player(u"Ewa"_s, u"Śliwa"_s, u"0"_s, u"SL"_s, u"M;\"x\""_s)},
};

TEST(ClassificationExport, TextIsTheTableAsShownInWindows1250WithCrLf)
{
    QString unmappable = u"stale"_s;
    const QByteArray bytes = cyklar::classificationTextBytes(smallClassification(PolishPlayers), &unmappable);
    const QByteArray expected = "Lp;ID;Zawodnik;WK;OK;Inf;Suma;1;2\r\n"
                                "1;00001;\"\xaf\xf3\xb3\xe6 \xa3ukasz\";2.5;MA;K;10;10;\r\n"
                                "2;00002;\"\x8cliwa Ewa\";0;SL;M;\"x\";7;;7\r\n"
                                "3;90001;;;;;5;3;2\r\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(unmappable.isEmpty());
}

TEST(ClassificationExport, TextNamesTheCharactersWindows1250CannotHold)
{
    const QHash<QString, wirs::PlayerRecord> registers{
        {u"00001"_s, player(u"Jan"_s, u"Nowak\u4e2d\u4e2d"_s, u"1"_s, u"MA"_s, u""_s)}};
    QString unmappable;
    const QByteArray bytes = cyklar::classificationTextBytes(smallClassification(registers), &unmappable);
    EXPECT_TRUE(bytes.contains("\"Nowak?? Jan\"")) << bytes.toStdString();
    EXPECT_EQ(unmappable, u"\u4e2d"_s);
}

TEST(ClassificationExport, WebPageEscapesEveryText)
{
    const QHash<QString, wirs::PlayerRecord> registers{
        {u"00001"_s, player(u"\"Jaś\""_s, u"O'Brien & <Syn>"_s, u"1"_s, u"MA"_s, u"a<b"_s)}};
    const QByteArray html =
        cyklar::classificationHtml(smallClassification(registers), u"Grand Prix <2024> & \"zima\""_s);
    const QString page = QString::fromUtf8(html);
    EXPECT_TRUE(page.contains(u"<td>O'Brien &amp; &lt;Syn&gt; &quot;Jaś&quot;</td>"_s)) << html.toStdString();
    EXPECT_TRUE(page.contains(u"<td>a&lt;b</td>"_s)) << html.toStdString();
    EXPECT_TRUE(page.contains(u"<title>Grand Prix &lt;2024&gt; &amp; &quot;zima&quot;</title>"_s));
    EXPECT_FALSE(page.contains(u"<Syn>"_s));
    EXPECT_FALSE(page.contains(u"<2024>"_s));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains("Ja\xc5\x9b")) << "UTF-8, not Windows-1250";
    // The titles row, then one row per player.
    EXPECT_EQ(page.count(u"<tr>"_s), 4);
    EXPECT_EQ(page.count(u"<th"_s), 9);
    EXPECT_TRUE(page.contains(u"<th>Zawodnik</th>"_s));
    EXPECT_TRUE(page.contains(u"<td class=\"n\"></td>"_s)) << "an empty points cell stays empty";
}

TEST(ClassificationExport, SavesTheFormatTheFileNameAsksFor)
{
    const wirs::test::TestEnvironment env;
    const Classification c = smallClassification(PolishPlayers);
    struct Case {
        QString name;
        bool webPage;
    };
    for (const Case &k :
         {Case{u"wyniki.txt"_s, false}, Case{u"wyniki"_s, false}, Case{u"wyniki.HTML"_s, true},
          Case{u"wyniki.htm"_s, true}, Case{u"wyniki.html.txt"_s, false}}) {
        const QString path = env.filePath(k.name);
        EXPECT_EQ(cyklar::isWebPageName(path), k.webPage) << k.name.toStdString();
        QString error;
        ASSERT_TRUE(cyklar::saveClassificationExport(path, c, u"GP.ddf"_s, &error)) << error.toStdString();
        const QByteArray expected =
            k.webPage ? cyklar::classificationHtml(c, u"GP.ddf"_s) : cyklar::classificationTextBytes(c);
        EXPECT_EQ(env.readFile(path), expected) << k.name.toStdString();
    }

    const QString unwritable = env.filePath(u"brak/wyniki.txt"_s);
    QString error;
    EXPECT_FALSE(cyklar::saveClassificationExport(unwritable, c, u"GP.ddf"_s, &error));
    EXPECT_TRUE(error.startsWith(u"Nie można zapisać pliku \""_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"wyniki.txt"_s)) << error.toStdString();
}

TEST(ClassificationExport, PrintoutHasATitleLineBoldColumnTitlesAndEveryColumn)
{
    const wirs::ScopedProcessFormats formats(wirs::Program::Cyklar);
    const Classification c = smallClassification(PolishPlayers);
    const cyklar::ClassificationPrintout printout =
        cyklar::classificationPrintout(c, u"GP2024.ddf"_s, QDate(2024, 3, 9));
    const QList<QStringList> table = cyklar::classificationTable(c);
    ASSERT_EQ(printout.grid.size(), table.size() + 1);
    const QStringList &title = printout.grid[0];
    ASSERT_EQ(title.size(), 10);
    EXPECT_EQ(title.first(2), (QStringList{u"GP2024.ddf"_s, u"2024-03-09"_s}));
    EXPECT_EQ(title.back(), u"T"_s) << "a text row, which does not widen the columns";
    EXPECT_EQ(printout.grid[1].back(), u"EB"_s);
    for (qsizetype r = 0; r < table.size(); ++r) {
        EXPECT_EQ(printout.grid[r + 1].first(9), table[r]);
        if (r > 0) {
            EXPECT_EQ(printout.grid[r + 1].back(), QString());
        }
    }
    using J = wirs::Justification;
    EXPECT_EQ(printout.justifications, (wirs::Justifications{J::Right, J::Left, J::Left, J::Right, J::Left,
                                                             J::Left, J::Right, J::Right, J::Right}));
}

} // namespace
