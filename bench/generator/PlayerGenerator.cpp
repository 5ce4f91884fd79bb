/*
 * Builds fictional player records from one seeded Random stream. member, localPlayer and
 * foreignGuest each draw the sex, names and codes in a fixed order, so a seed yields the same
 * players as long as the sequence of calls stays the same. Surnames and towns come from
 * surnameStem, which strings syllables together, followed by a suffix or ending joined with Polish
 * spelling rules. Clubs come from per-district pools that clubOf builds once from a second
 * generator. federationPlayers and localPlayers assign identifiers, and buildRegister stores a
 * finished list in a new register in one bulk transaction.
 */
#include "PlayerGenerator.h"

#include "NameCase.h"
#include "TournamentHeader.h"

#include <QDir>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace wirs::generator {

namespace {

// Lower case; firstName capitalises its pick.
const QStringList MaleFirstNames = {
    u"adam"_s,     u"andrzej"_s,   u"bartłomiej"_s, u"bogdan"_s,   u"bolesław"_s, u"cezary"_s,
    u"dariusz"_s,  u"edward"_s,    u"grzegorz"_s,   u"henryk"_s,   u"jacek"_s,    u"jan"_s,
    u"jarosław"_s, u"jędrzej"_s,   u"jerzy"_s,      u"józef"_s,    u"kamil"_s,    u"krzysztof"_s,
    u"leszek"_s,   u"łukasz"_s,    u"maciej"_s,     u"marek"_s,    u"michał"_s,   u"mirosław"_s,
    u"paweł"_s,    u"piotr"_s,     u"przemysław"_s, u"radosław"_s, u"rafał"_s,    u"ryszard"_s,
    u"sławomir"_s, u"stanisław"_s, u"szymon"_s,     u"tadeusz"_s,  u"tomasz"_s,   u"wiesław"_s,
    u"witold"_s,   u"wojciech"_s,  u"zbigniew"_s,   u"zdzisław"_s, u"ziemowit"_s, u"żelisław"_s,
};

const QStringList FemaleFirstNames = {
    u"agnieszka"_s, u"alicja"_s,     u"anna"_s,     u"barbara"_s, u"beata"_s,     u"bożena"_s,
    u"danuta"_s,    u"dorota"_s,     u"elżbieta"_s, u"ewa"_s,     u"grażyna"_s,   u"halina"_s,
    u"irena"_s,     u"jadwiga"_s,    u"joanna"_s,   u"jolanta"_s, u"katarzyna"_s, u"krystyna"_s,
    u"łucja"_s,     u"małgorzata"_s, u"maria"_s,    u"marta"_s,   u"monika"_s,    u"renata"_s,
    u"teresa"_s,    u"urszula"_s,    u"wanda"_s,    u"zofia"_s,   u"żaneta"_s,    u"świętosława"_s,
};

// Syllable pieces of the invented surnames and towns. Onsets with Ł, Ś and Ż give capitals
// outside ASCII at the start of a name, which the case-insensitive orders must place right.
const QStringList Onsets = {
    u"b"_s,  u"br"_s, u"ch"_s, u"cz"_s, u"d"_s,  u"dr"_s, u"g"_s,  u"gr"_s, u"gł"_s, u"h"_s,  u"j"_s,
    u"k"_s,  u"kr"_s, u"kw"_s, u"l"_s,  u"ł"_s,  u"m"_s,  u"mr"_s, u"n"_s,  u"p"_s,  u"pr"_s, u"pł"_s,
    u"r"_s,  u"s"_s,  u"sk"_s, u"sł"_s, u"st"_s, u"sz"_s, u"śl"_s, u"św"_s, u"t"_s,  u"tr"_s, u"w"_s,
    u"wr"_s, u"wł"_s, u"z"_s,  u"zb"_s, u"ż"_s,  u"żm"_s, u"a"_s,  u"o"_s,
};
// Repeats weight the pick: a, e and o each come up twice in 10.
const QStringList Vowels = {u"a"_s, u"a"_s, u"e"_s, u"e"_s, u"i"_s, u"o"_s, u"o"_s, u"u"_s, u"y"_s, u"ó"_s};
const QStringList Middles = {
    u"b"_s,  u"ch"_s, u"cz"_s, u"d"_s, u"k"_s, u"l"_s, u"ł"_s, u"m"_s,  u"n"_s,  u"r"_s,
    u"rz"_s, u"s"_s,  u"sz"_s, u"t"_s, u"w"_s, u"z"_s, u"ż"_s, u"gr"_s, u"st"_s, u"rn"_s,
};
// Consonants that read well before -ski, -czyk, -ka.
const QStringList SoftMiddles = {u"l"_s, u"ł"_s, u"m"_s, u"n"_s, u"r"_s, u"w"_s};

// startsWithConsonant makes surnameStem end in a SoftMiddles consonant; weight is the suffix's
// share in SuffixWeights.
struct Suffix {
    QString male;
    QString female;
    bool startsWithConsonant;
    int weight;
};
const QList<Suffix> Suffixes = {
    {u"ski"_s, u"ska"_s, true, 20},     {u"owski"_s, u"owska"_s, false, 16},
    {u"ewski"_s, u"ewska"_s, false, 8}, {u"icki"_s, u"icka"_s, false, 10},
    {u"iński"_s, u"ińska"_s, false, 8}, {u"ak"_s, u"ak"_s, false, 8},
    {u"ek"_s, u"ek"_s, false, 6},       {u"czyk"_s, u"czyk"_s, true, 5},
    {u"iak"_s, u"iak"_s, false, 4},     {u"owicz"_s, u"owicz"_s, false, 4},
    {u"uk"_s, u"uk"_s, false, 3},       {u"ała"_s, u"ała"_s, false, 2},
    {u"ec"_s, u"ec"_s, false, 3},       {u"ka"_s, u"ka"_s, true, 2},
    {u"oń"_s, u"oń"_s, false, 1},
};
// Same order as Suffixes, so the index that weighted returns selects the matching Suffix; the
// total is 100, so -ski comes up 20 times in 100.
const QList<int> SuffixWeights = [] {
    QList<int> w;
    for (const Suffix &s : Suffixes)
        w.append(s.weight);
    return w;
}();

const QStringList TownEndings = {u"owo"_s, u"ice"_s, u"ów"_s,   u"no"_s,  u"in"_s,
                                 u"ec"_s,  u"ica"_s, u"ówka"_s, u"any"_s, u"ew"_s};

const QStringList ClubPrefixes = {u"KS"_s,  u"BKS"_s, u"AZS"_s,           u"LKS"_s,
                                  u"UKS"_s, u"KB"_s,  u"Klub Brydżowy"_s, u"Stowarzyszenie Brydżowe"_s};
const QStringList ClubWords = {u"Impas"_s,   u"Szlem"_s,     u"Kontra"_s, u"Rekontra"_s, u"Atut"_s, u"Wist"_s,
                               u"Forta"_s,   u"Bez Atu"_s,   u"Kier"_s,   u"Karo"_s,     u"Pik"_s,  u"Lewa"_s,
                               u"Zrzutka"_s, u"Przebitka"_s, u"Figura"_s, u"Dama Pik"_s};

// Members per district: the large districts hold most of the players.
const QStringList &DistrictCodes = wirs::headerDistricts();
// district() uses the weighted index on DistrictCodes directly, so that list needs at least these
// 17 entries; the total is 109.
const QList<int> DistrictWeights = {9, 6, 3, 6, 5, 13, 10, 3, 4, 5, 9, 12, 3, 4, 9, 3, 5};

// Most players have no title; the high coefficients are rare.
const QStringList CoefficientValues = {u"0"_s, u"0.5"_s, u"1"_s,  u"1.5"_s, u"2.5"_s,
                                       u"4"_s, u"7"_s,   u"12"_s, u"18"_s};
// Parallel to CoefficientValues with a total of 100: "0" comes up 30 times in 100, "18" 3 times.
const QList<int> CoefficientWeights = {30, 16, 13, 10, 10, 8, 6, 4, 3};

// clubOf picks with eight ClubWeights, so a pool needs at least eight clubs.
constexpr int ClubsPerDistrict = 8;

// An empty women list means foreignGuest draws only men for that country.
struct Country {
    QString code;
    QStringList men;
    QStringList women;
    QStringList endings;
    QString particle; // written before the surname, as in Dutch names
};
const QList<Country> Countries = {
    {u"GER"_s,
     {u"klaus"_s, u"dieter"_s, u"jürgen"_s, u"holger"_s, u"uwe"_s},
     {u"heike"_s, u"ute"_s, u"birgit"_s},
     {u"mann"_s, u"bach"_s, u"hofer"_s, u"ler"_s},
     {}},
    {u"SWE"_s,
     {u"lars"_s, u"nils"_s, u"sven"_s, u"björn"_s},
     {u"ingrid"_s, u"karin"_s},
     {u"qvist"_s, u"ström"_s, u"gren"_s, u"lund"_s},
     {}},
    {u"GBR"_s,
     {u"oliver"_s, u"nigel"_s, u"graham"_s},
     {u"fiona"_s, u"harriet"_s},
     {u"ton"_s, u"ley"_s, u"worth"_s, u"field"_s},
     {}},
    {u"HOL"_s,
     {u"pieter"_s, u"joost"_s, u"maarten"_s},
     {u"anneke"_s, u"sanne"_s},
     {u"dijk"_s, u"hout"_s, u"veld"_s},
     u"van "_s},
    {u"LIT"_s, {u"darius"_s, u"rimas"_s, u"tomas"_s}, {}, {u"aitis"_s, u"auskas"_s, u"enas"_s}, {}},
    {u"UKR"_s, {u"taras"_s, u"bohdan"_s, u"ostap"_s}, {u"oksana"_s, u"olena"_s}, {u"enko"_s, u"czuk"_s}, {}},
    {u"USA"_s, {u"chuck"_s, u"bradley"_s, u"wesley"_s}, {u"wendy"_s, u"tracy"_s}, {u"son"_s, u"er"_s}, {}},
};
const QStringList ForeignStems = {u"brenn"_s, u"holm"_s, u"kreut"_s, u"wald"_s, u"stein"_s, u"ober"_s,
                                  u"haber"_s, u"lind"_s, u"rott"_s,  u"feld"_s, u"ash"_s,   u"mar"_s,
                                  u"tal"_s,   u"ver"_s,  u"dal"_s,   u"kor"_s,  u"sel"_s,   u"grim"_s};

// Widths of IMIE, NAZWISKO and KLUB; longer draws are rejected.
const int ImieWidth = 20;
const int NazwiskoWidth = 30;
const int KlubWidth = 40;

const QStringList HardConsonants = {u"cz"_s, u"sz"_s, u"rz"_s, u"ż"_s, u"c"_s};

bool endsHard(const QString &text)
{
    for (const QString &h : HardConsonants) {
        if (text.endsWith(h))
            return true;
    }
    return false;
}

// The vowel after a consonant the way Polish spells it: no "y" after k, g, l, j, ch and no
// "i" after the hard cz, sz, rz, ż, c.
QString joinVowel(const QString &consonant, QString vowel)
{
    static const QStringList NoY = {u"k"_s, u"g"_s, u"l"_s, u"j"_s, u"ch"_s};
    // Hard endings turn i into y ("cz"+"i" gives "czy"), then k, g, l, j and ch turn y into i
    // ("k"+"y" gives "ki"); no ending is in both lists, so the two steps never undo each other.
    if (endsHard(consonant) && vowel == u"i"_s)
        vowel = u"y"_s;
    for (const QString &s : NoY) {
        if (consonant.endsWith(s) && vowel == u"y"_s)
            vowel = u"i"_s;
    }
    return consonant + vowel;
}

// The same rule where a suffix such as -iński or -iak meets the stem.
QString joinSuffix(const QString &stem, const QString &suffix)
{
    // Only an i-suffix after a hard stem changes: "borz"+"iński" gives "borzyński", and "iak"
    // loses its i, so "bocz"+"iak" gives "boczak".
    if (!suffix.startsWith(u'i') || !endsHard(stem))
        return stem + suffix;
    return stem + (suffix == u"iak"_s ? u"ak"_s : u'y' + suffix.mid(1));
}

} // namespace

QString formatId(int id)
{
    // Pads without cutting: 42 becomes "00042".
    return QString::number(id).rightJustified(5, u'0');
}

PlayerGenerator::PlayerGenerator(quint64 seed) : m_random(seed), m_seed(seed) {}

const QStringList &PlayerGenerator::districts()
{
    return DistrictCodes;
}

const QStringList &PlayerGenerator::coefficients()
{
    return CoefficientValues;
}

QString PlayerGenerator::firstName(bool female)
{
    const QStringList &names = female ? FemaleFirstNames : MaleFirstNames;
    QString name = m_random.pick(names);
    // A few players use two first names; the space makes the interchange file quote them.
    if (m_random.chance(2)) {
        const QString second = m_random.pick(names);
        if (second != name && name.size() + 1 + second.size() <= ImieWidth)
            name += u' ' + second;
    }
    return capitalizeName(name);
}

QString PlayerGenerator::surnameStem(bool beforeConsonant)
{
    QString onset = m_random.pick(Onsets);
    // A lone "a" or "o" onset is already the vowel; other onsets get one through joinVowel.
    QString stem = onset.size() == 1 && QStringView(u"ao").contains(onset[0])
                       ? onset
                       : joinVowel(onset, m_random.pick(Vowels));
    if (m_random.chance(35)) {
        const QString middle = m_random.pick(Middles);
        stem += joinVowel(middle, m_random.pick(Vowels));
    }
    // The stem ends in a consonant, only l, ł, m, n, r or w before a consonant suffix: "ki" + "l"
    // + "ski" gives "kilski".
    stem += m_random.pick(beforeConsonant ? SoftMiddles : Middles);
    return stem;
}

QString PlayerGenerator::surname(bool female)
{
    auto single = [this, female] {
        const Suffix &suffix = Suffixes[m_random.weighted(SuffixWeights)];
        return joinSuffix(surnameStem(suffix.startsWithConsonant), female ? suffix.female : suffix.male);
    };
    // A name that is too long is redrawn whole, double part included; the stream has moved on, so
    // the retry differs.
    for (;;) {
        QString name = single();
        // Double-barrelled surnames are mostly women's, who kept their maiden name too.
        if (m_random.chance(female ? 10 : 1))
            name += u'-' + single();
        if (name.size() <= NazwiskoWidth)
            return capitalizeName(name);
    }
}

QString PlayerGenerator::townName()
{
    // Of TownEndings only "ice", "in" and "ica" start with i, so only they respell after a hard
    // stem, as in "boczyce".
    const QString stem = surnameStem(false);
    return capitalizeName(joinSuffix(stem, m_random.pick(TownEndings)));
}

QString PlayerGenerator::inventedClub()
{
    for (;;) {
        const QString &prefix = m_random.pick(ClubPrefixes);
        QString club = prefix;
        // Prefixes of up to three letters always take a club word; the two long ones take one half
        // the time.
        if (prefix.size() <= 3 || m_random.chance(50))
            club += u' ' + m_random.pick(ClubWords);
        club += u' ' + townName();
        // Over KlubWidth the whole club is redrawn.
        if (club.size() <= KlubWidth)
            return club;
    }
}

QString PlayerGenerator::clubOf(const QString &district)
{
    const qsizetype index = DistrictCodes.indexOf(district);
    if (index < 0)
        return {};
    if (m_clubs.isEmpty()) {
        // Invented on first use by a generator of their own, so that the clubs of a seed do not
        // depend on how many names were drawn before.
        PlayerGenerator clubs(m_seed ^ 0x5EED0C1DB0A4DULL);
        // Every district's pool is made at once, in DistrictCodes order, so m_clubs[index] matches
        // indexOf.
        for (qsizetype d = 0; d < DistrictCodes.size(); ++d) {
            QStringList pool;
            for (int i = 0; i < ClubsPerDistrict; ++i)
                pool.append(clubs.inventedClub());
            m_clubs.append(pool);
        }
    }
    // The first clubs of a district are the big ones.
    static const QList<int> ClubWeights = {12, 9, 7, 5, 4, 3, 2, 1};
    // ClubWeights total 43: the first club is chosen 12 times in 43, the last once.
    return m_clubs[index][m_random.weighted(ClubWeights)];
}

QString PlayerGenerator::district()
{
    return DistrictCodes[m_random.weighted(DistrictWeights)];
}

QString PlayerGenerator::coefficient()
{
    return CoefficientValues[m_random.weighted(CoefficientWeights)];
}

PlayerRecord PlayerGenerator::member(const QString &id)
{
    // Each draw advances the shared stream, so reordering or adding a draw changes every later
    // player of the seed; 30 in 100 members are women.
    const bool female = m_random.chance(30);
    PlayerRecord p;
    p[Field::ID] = id;
    p[Field::IMIE] = firstName(female);
    p[Field::NAZWISKO] = surname(female);
    p[Field::WK] = coefficient();
    p[Field::OKREG] = district();

    // Info codes: youth (M), junior (J), senior (S), N, each with K for some women; the
    // same letters the federation's list pairs up as MK, JK, SK, NK.
    static const QStringList Classes = {QString(), u"M"_s, u"J"_s, u"S"_s, u"N"_s};
    static const QList<int> ClassWeights = {70, 8, 5, 14, 3};
    // ClassWeights total 100: 70 in 100 members have no class.
    const QString cls = Classes[m_random.weighted(ClassWeights)];
    // Women add K 30 times in 100 without a class and 50 times with one, giving for example "JK";
    // men never do.
    p[Field::INFO] = cls + (female && m_random.chance(cls.isEmpty() ? 30 : 50) ? u"K"_s : QString());

    if (m_random.chance(80))
        p[Field::KLUB] = clubOf(p[Field::OKREG]);
    // M, J and S members get a reduction 60 times in 100, the rest 3 times.
    const bool reduced = !cls.isEmpty() && cls != u"N"_s ? m_random.chance(60) : m_random.chance(3);
    p[Field::ZNIZKA] = reduced ? u"T"_s : QString();
    p[Field::SKLADKA] = m_random.chance(78) ? u"T"_s : QString();
    return p;
}

PlayerRecord PlayerGenerator::localPlayer(const QString &id)
{
    const bool female = m_random.chance(35);
    PlayerRecord p;
    p[Field::ID] = id;
    p[Field::IMIE] = firstName(female);
    p[Field::NAZWISKO] = surname(female);
    // Three in four have "0"; the rest get "0.5", "1" or "1.5" from positions 1 to 3.
    p[Field::WK] = m_random.chance(75) ? u"0"_s : CoefficientValues[m_random.between(1, 3)];
    // "NZ" is what the start-list editor stores for a team player without a district.
    const int where = m_random.below(100);
    // A where of 0..79 gives a weighted district, 80..91 none, and 92..99 "NZ".
    p[Field::OKREG] = where < 80 ? district() : where < 92 ? QString() : u"NZ"_s;
    p[Field::INFO] = female && m_random.chance(40) ? u"K"_s : QString();
    // Only players with a district code may get a club, 30 times in 100.
    if (!p[Field::OKREG].isEmpty() && m_random.chance(30))
        p[Field::KLUB] = clubOf(p[Field::OKREG]);
    return p;
}

PlayerRecord PlayerGenerator::foreignGuest(const QString &id)
{
    const Country &country = m_random.pick(Countries);
    // Short-circuit keeps pick off an empty list: LIT guests are all men, and no chance is drawn
    // for them.
    const bool female = !country.women.isEmpty() && m_random.chance(30);
    PlayerRecord p;
    p[Field::ID] = id;
    p[Field::IMIE] = capitalizeName(m_random.pick(female ? country.women : country.men));
    // For HOL, for example, "van " + "holm" + "veld" goes to capitalizeName.
    p[Field::NAZWISKO] =
        capitalizeName(country.particle + m_random.pick(ForeignStems) + m_random.pick(country.endings));
    // Guests carry the foreign-title coefficient unless they are beginners.
    p[Field::WK] = m_random.chance(80) ? u"5"_s : u"0"_s;
    // The country code takes the district's place.
    p[Field::OKREG] = country.code;
    return p;
}

QList<PlayerRecord> PlayerGenerator::federationPlayers(int count, int firstId, int lastId)
{
    const qint64 span = qint64(lastId) - firstId + 1;
    if (count < 0 || firstId < 0 || lastId > LastId || span < count)
        throw std::invalid_argument("too few identifiers for the players asked for");
    QList<PlayerRecord> players;
    players.reserve(count);
    for (int k = 0; k < count; ++k) {
        // Slice k covers firstId + span*k/count up to one below the next slice; span >= count
        // gives each slice at least one id. A count of 3 over 1..10 gives 1..3, 4..6 and 7..10.
        const qint64 low = firstId + span * k / count;
        const qint64 high = firstId + span * (k + 1) / count - 1;
        // The id is drawn before member() draws the fields, fixing their order in the stream.
        players.append(
            member(formatId(static_cast<int>(low + m_random.below(static_cast<int>(high - low + 1))))));
    }
    return players;
}

QList<PlayerRecord> PlayerGenerator::localPlayers(int count, int firstId)
{
    // The last id is checked in 64 bits: 10000 players from 90001 would end at 100000 and throw.
    if (count < 0 || firstId < 0 || qint64(firstId) + count - 1 > LastId)
        throw std::invalid_argument("too few identifiers for the players asked for");
    QList<PlayerRecord> players;
    players.reserve(count);
    for (int k = 0; k < count; ++k) {
        const QString id = formatId(firstId + k);
        players.append(m_random.chance(25) ? foreignGuest(id) : localPlayer(id));
    }
    return players;
}

void buildRegister(const QString &directory, const QList<PlayerRecord> &players)
{
    // A failed mkpath throws a plain DatabaseError; only record failures become RecordRefused.
    if (!QDir().mkpath(directory))
        throw DatabaseError(QStringLiteral("Cannot create the directory %1").arg(directory));
    RegisterTable::create(directory);
    RegisterTable table;
    table.open(directory);
    table.beginBulk();
    for (qsizetype index = 0; index < players.size(); ++index) {
        const PlayerRecord &player = players[index];
        // Any DatabaseError from append, setFieldText or post cancels the pending record, ends the
        // bulk with false, and is rethrown as RecordRefused with the list index.
        try {
            table.append();
            for (int field = 0; field < FieldCount; ++field)
                table.setFieldText(field, player[field]);
            if (!table.post())
                throw DatabaseError(QStringLiteral("the record was refused"));
        } catch (const DatabaseError &e) {
            table.cancel();
            table.endBulk(false);
            throw RecordRefused(index, e.message());
        }
    }
    // The bulk is committed only after every record has posted.
    table.endBulk(true);
}

} // namespace wirs::generator
