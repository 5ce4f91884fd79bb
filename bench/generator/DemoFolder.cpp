/*
 * Builds a complete demo folder from two generated registers: a settings file, both registers as
 * interchange files, a pairs tournament, a teams tournament and a series of three tournaments.
 * Every random choice comes from a fixed seed, so the same registers always give the same folder.
 * DemoWriter draws its director and every player from one PlayerPicker, whose shuffled queue and
 * random generator all the tournaments share. Pairs, teams and series are written in that order,
 * so changing how many players one of them draws changes who appears in the later ones. Writing
 * stops at the first file that fails.
 */
#include "DemoFolder.h"
#include "SettingsKeys.h"

#include "InterchangeFile.h"
#include "PlayerGenerator.h"
#include "Random.h"
#include "SeriesFiles.h"
#include "SharedSettings.h"
#include "TextOutput.h"
#include "TournamentFiles.h"

#include <QDir>
#include <QSet>

using namespace Qt::StringLiterals;

namespace wirs::generator {

namespace {

// Separate fixed seeds for the federation register, the local register and the player picking, so
// changing one seed leaves the other two as they were.
constexpr quint64 FederationSeed = 0x20240501;
constexpr quint64 LocalSeed = 0x20240502;
constexpr quint64 SelectionSeed = 0x20240503;

constexpr int FederationPlayers = 3000;
constexpr int FederationLastId = 12999; // a federation of this size has not used more
constexpr int LocalPlayers = 40;

const QString Place = u"Brzozolas"_s;
const QString Www = u"http://turnieje.example.org"_s;

// A player counts as a guest when the district is set, is not "NZ" and is not one of the
// generator's districts.
bool isGuest(const PlayerRecord &p)
{
    return !PlayerGenerator::districts().contains(p[Field::OKREG]) && !p[Field::OKREG].isEmpty() &&
           p[Field::OKREG] != u"NZ"_s;
}

// Hands out players of the demo registers, each once, in an order fixed by the seed.
class PlayerPicker {
public:
    // Federation members are shuffled with the selection seed. Local players keep their register
    // order and are split into guests and locals by isGuest.
    explicit PlayerPicker(const DemoRegisters &registers) : m_random(SelectionSeed)
    {
        for (const PlayerRecord &p : registers.federation)
            m_members.append(p);
        m_random.shuffle(m_members);
        for (const PlayerRecord &p : registers.local)
            (isGuest(p) ? m_guests : m_locals).append(p);
    }

    PlayerRecord member() { return m_members.takeFirst(); }
    // guest and local fall back to the next member once their own list is used up, so running out
    // of guests or locals still gives a player.
    PlayerRecord guest() { return m_guests.isEmpty() ? member() : m_guests.takeFirst(); }
    PlayerRecord local() { return m_locals.isEmpty() ? member() : m_locals.takeFirst(); }
    // One shared generator, so team sizes and series fields come from the same sequence as the
    // member shuffle.
    Random &random() { return m_random; }

private:
    Random m_random;
    QList<PlayerRecord> m_members;
    QList<PlayerRecord> m_guests;
    QList<PlayerRecord> m_locals;
};

class DemoWriter {
public:
    DemoWriter(const QString &folder, const DemoRegisters &registers)
        : m_folder(folder), m_registers(registers), m_picker(registers)
    {
        // The director is drawn before any tournament, so the director never also plays as a
        // member in them.
        m_director = m_picker.member();
    }

    bool write(QString *error)
    {
        // The chain short-circuits, so a failure leaves every later file unwritten.
        return save(demo::SettingsFile, settingsFile(), error) &&
               writeInterchangeFile(path(demo::FederationFile), m_registers.federation, error) &&
               writeInterchangeFile(path(demo::LocalFile), m_registers.local, error) && writePairs(error) &&
               writeTeams(error) && writeSeries(error);
    }

private:
    QString path(QStringView relativePath) const { return QDir(m_folder).filePath(relativePath.toString()); }

    bool save(QStringView relativePath, const QByteArray &bytes, QString *error)
    {
        return saveBytes(path(relativePath), bytes, error);
    }

    // Sections are CRLF lines with an empty line between them. The list defaults come from the
    // shared setting keys, and the [Sedzia] section names the director drawn in the constructor.
    QByteArray settingsFile() const
    {
        // The register paths are relative to the demo folder: the launcher turns them into
        // absolute paths of wherever the demo is unpacked. The download address leads nowhere,
        // so that an import in the demo never reaches the federation's real service.
        return crlfLines({
            u"[Listy]"_s,
            u"Okregi="_s + settingKey(Setting::Districts).defaultValue(),
            u"Kraje="_s + settingKey(Setting::CountriesForStartel).defaultValue(),
            u"Tytuly="_s + settingKey(Setting::Coefficients).defaultValue(),
            u"ObcyTytul="_s + settingKey(Setting::ForeignCoefficient).defaultValue(),
            u"Info="_s + settingKey(Setting::InfoForRegista).defaultValue(),
            QString(),
            u"[Kartoteki]"_s,
            u"BazaZOZA=registers\\ZOZA"_s,
            u"BazaLokalna=registers\\LOKALNA"_s,
            QString(),
            u"[ZavavURL]"_s,
            u"AdresBazy=http://127.0.0.1:9/zavav/download/baza.csv"_s,
            QString(),
            u"[Sedzia]"_s,
            u"Imie="_s + m_director[Field::IMIE],
            u"Nazwisko="_s + m_director[Field::NAZWISKO],
            u"ID="_s + m_director[Field::ID],
            u"WWW="_s + Www,
            QString(),
            u"[Startel]"_s,
            u"DrukKlubu=0"_s,
        });
    }

    // Every tournament has the same place, district "MP" and web address, along with the
    // director's name and identifier.
    TournamentHeader header(const QString &id, const QString &name, const QString &subtitle, QDate date,
                            const QString &eventType) const
    {
        return {id,
                name,
                subtitle,
                date,
                Place,
                u"MP"_s,
                eventType,
                m_director[Field::IMIE],
                m_director[Field::NAZWISKO],
                m_director[Field::ID],
                Www};
    }

    // 24 pairs numbered 1 to 24. Pair 17 still waits for its second player and pair 24 has
    // not been filled at all, as happens while the director is still taking entries.
    bool writePairs(QString *error)
    {
        // Pair 24 keeps only its number row and an empty second row. Pair 17 fills only its first
        // row, pair 11 starts with a local player and pair 5 ends with a guest. Every pair still
        // has two rows, so pair k owns rows 2k - 2 and 2k - 1.
        constexpr int Pairs = 24;
        QList<int> numbers;
        QList<StartListRow> rows;
        for (int pair = 1; pair <= Pairs; ++pair) {
            numbers.append(pair);
            const QString number = QString::number(pair);
            StartListRow first{number};
            StartListRow second{};
            if (pair != Pairs) {
                first = startListRow(number, pair == 11 ? m_picker.local() : m_picker.member());
                if (pair != 17)
                    second = startListRow(QString(), pair == 5 ? m_picker.guest() : m_picker.member());
            }
            rows.append(first);
            rows.append(second);
        }
        const TournamentHeader h = header(u"P240518"_s, u"Otwarty Turniej Par Brzozolasu"_s,
                                          u"Runda wiosenna"_s, QDate(2024, 5, 18), u"R"_s);
        return save(u"tournaments/PARY.INF"_s, individualOrPairsTournamentFile(numbers), error) &&
               save(u"tournaments/PARY.LU2"_s, startListFile(h, rows), error);
    }

    // Ten teams of four to six players in six slots; team 7 plays with two guests from abroad.
    bool writeTeams(QString *error)
    {
        constexpr int Slots = 6;
        static const QStringList Names = {u"Kiery Brzozolasu"_s, u"Szlemiki"_s,     u"Łosie z Żabna"_s,
                                          u"Bez Atu"_s,          u"Rekontra"_s,     u"Czwarty Kolor"_s,
                                          u"Goście Zza Odry"_s,  u"Forta Pięciu"_s, u"Impasowi"_s,
                                          u"Żółte Kartki"_s};
        QList<int> numbers;
        QList<Team> teams;
        for (int t = 1; t <= Names.size(); ++t) {
            Team team;
            team.number = t;
            team.name = Names[t - 1];
            // The team size comes from the shared generator. Slots past that size are empty rows,
            // so every team has exactly Slots rows, matching the Slots passed to all three files.
            const int players = m_picker.random().between(4, Slots);
            // Team 7's first two slots take guests, who become members once the guests run out.
            for (int j = 0; j < Slots; ++j) {
                if (j >= players)
                    team.players.append(StartListRow{});
                else if (t == 7 && j < 2)
                    team.players.append(startListRow(QString(), m_picker.guest()));
                else
                    team.players.append(startListRow(QString(), m_picker.member()));
            }
            numbers.append(t);
            teams.append(team);
        }
        const TournamentHeader h =
            header(u"T240622"_s, u"Drużynowy Turniej Brzozolasu"_s, QString(), QDate(2024, 6, 22), u"K"_s);
        return save(u"tournaments/TEAMY.TIN"_s, teamsTournamentFile(numbers, Slots), error) &&
               save(u"tournaments/TEAMY.LU3"_s, teamStartListFile(h, teams, Slots), error) &&
               save(u"tournaments/TEAMY.LTE"_s, teamNamesFile(teams, Slots), error);
    }

    // An identifier the federation has not given out: a player of the series whom neither
    // register knows.
    QString unknownId() const
    {
        // Only the federation register is searched. The loop counts up from 1000 and returns the
        // first formatted identifier that no member holds.
        QSet<QString> known;
        for (const PlayerRecord &p : m_registers.federation)
            known.insert(p[Field::ID]);
        for (int id = 1000;; ++id) {
            if (!known.contains(formatId(id)))
                return formatId(id);
        }
    }

    // Three pairs tournaments of one autumn series, played by 20 to 26 of 28 regular pairs;
    // the top of each tournament scores, the rest get 0.
    bool writeSeries(QString *error)
    {
        constexpr int RegularPairs = 28;
        QList<std::pair<QString, QString>> pairs;
        for (int i = 0; i < RegularPairs; ++i) {
            QString a = m_picker.member()[Field::ID];
            // The first player of each pair is a member. For the second player, indices 4 and 12
            // (counting from 0) take locals, index 20 takes a guest, index 9 takes an identifier
            // no federation member holds, and the rest take members.
            QString b = (i == 4 || i == 12) ? m_picker.local()[Field::ID]
                        : i == 20           ? m_picker.guest()[Field::ID]
                        : i == 9            ? unknownId()
                                            : m_picker.member()[Field::ID];
            pairs.append({a, b});
        }

        static const QStringList Months = {u"wrzesień"_s, u"październik"_s, u"listopad"_s};
        QList<SeriesTournament> tournaments;
        for (int t = 1; t <= 3; ++t) {
            // Each tournament shuffles its own copy of the regular pairs and keeps a count of them
            // drawn between 20 and RegularPairs - 2. The shuffled order is the finishing order.
            QList<std::pair<QString, QString>> field = pairs;
            m_picker.random().shuffle(field);
            field = field.first(m_picker.random().between(20, RegularPairs - 2));
            // For a field of 22: scoring = 22 * 55 / 100 = 12. Rank 0 gets 2 * 12 + 5 = 29, rank 1
            // gets 22, rank 11 gets 2, and ranks 12 to 21 get 0. Both players of a pair get the
            // same points.
            const int scoring = static_cast<int>(field.size()) * 55 / 100;
            QList<ResultLine> results;
            for (int rank = 0; rank < field.size(); ++rank) {
                const int points = rank < scoring ? 2 * (scoring - rank) + (rank == 0 ? 5 : 0) : 0;
                results.append({field[rank].first, points});
                results.append({field[rank].second, points});
            }
            const QString file = u"gp%1.pdx"_s.arg(t);
            const QString description = u"GP Brzozolasu 2024, turniej %1"_s.arg(t);
            // A result file that fails to save stops the series before the definition file is
            // written, so no definition names a missing file.
            if (!save(u"series/"_s + file, resultFile(description, results), error))
                return false;
            tournaments.append({u"Grand Prix Brzozolasu %1 (%2)"_s.arg(t).arg(Months[t - 1]), file,
                                t == 3   ? 1
                                : t == 1 ? 2
                                         : 0});
        }
        SeriesRules rules;
        rules.all = false;
        rules.best = 2;
        return save(u"series/GP2024.ddf"_s, seriesDefinitionFile(tournaments, rules), error);
    }

    QString m_folder;
    const DemoRegisters &m_registers;
    PlayerPicker m_picker;
    PlayerRecord m_director;
};

} // namespace

DemoRegisters demoRegisters()
{
    // Each register has its own generator and seed, so the 3,000 federation players (identifiers 1
    // to FederationLastId) and the 40 local players from FirstLocalId are the same on every call.
    PlayerGenerator federation(FederationSeed);
    PlayerGenerator local(LocalSeed);
    return {federation.federationPlayers(FederationPlayers, 1, FederationLastId),
            local.localPlayers(LocalPlayers, FirstLocalId)};
}

bool writeDemoFolder(const QString &folder, const DemoRegisters &registers, QString *error)
{
    // A new writer on each call starts a fresh picker from the selection seed, so the same
    // registers give the same files.
    DemoWriter writer(folder, registers);
    return writer.write(error);
}

} // namespace wirs::generator
