/*
 * Builds two tables once, on first use, over every character below TableEnd: a sort weight and a
 * Windows-1250 upper-case fold for each. weight and fold answer from these tables and compute
 * directly only above them. Weights fall in three bands: a non-letter keeps its own code, a Polish
 * letter gets LetterBase plus its position in PolishAlphabet, and any other letter gets
 * ForeignLetterBase plus its code. compare, startsWith and appendKey work on weights, and the
 * folded functions work on folds.
 */
#include "PolishCollation.h"

#include "NameCase.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <array>

namespace wirs::collation {

namespace {

constexpr char16_t PolishAlphabet[] = u"AĄBCĆDEĘFGHIJKLŁMNŃOÓPQRSŚTUVWXYZŹŻ";
// Letter weights sit above every char16_t code, so each non-letter sorts before each letter. The
// 35 Polish letters take 0x10000 to 0x10022, below ForeignLetterBase.
constexpr std::uint32_t LetterBase = 0x10000;
constexpr std::uint32_t ForeignLetterBase = 0x20000;

// Every letter of Windows-1250 and of the Latin blocks lies below this; the tables cover it
// so that sorting a large register does no per-character case or decomposition work.
constexpr char16_t TableEnd = 0x1F00;

int alphabetIndex(char16_t c)
{
    // A linear search over the 35 letters; it runs only while the tables are built.
    for (int i = 0; PolishAlphabet[i] != 0; ++i) {
        if (PolishAlphabet[i] == c)
            return i;
    }
    return -1;
}

// A letter that is not of the Polish alphabet sorts with the letter it is built on.
QChar baseLetter(QChar c)
{
    // Follows canonical decompositions through their first part until a character has none or
    // decomposes to itself; Č decomposes to C and a combining caron, so C is returned.
    while (c.decompositionTag() == QChar::Canonical) {
        const QString parts = c.decomposition();
        if (parts.isEmpty() || parts.at(0) == c)
            break;
        c = parts.at(0);
    }
    return c;
}

std::uint32_t computeWeight(char16_t c)
{
    // Upper-casing first gives both cases of a letter one weight; ß, with no Windows-1250 capital,
    // stays itself.
    const QChar upper = upperChar(QChar(c));
    if (!upper.isLetter())
        return upper.unicode();
    if (const int index = alphabetIndex(upper.unicode()); index >= 0)
        return LetterBase + index;
    // Ä is not in PolishAlphabet, but its base A is at index 0, so Ä weighs 0x10000 like A.
    const QChar base = baseLetter(upper).toUpper();
    if (const int index = alphabetIndex(base.unicode()); index >= 0)
        return LetterBase + index;
    return ForeignLetterBase + upper.unicode();
}

struct Tables {
    std::array<std::uint32_t, TableEnd> weights{};
    std::array<char16_t, TableEnd> folds{};

    Tables()
    {
        for (char16_t c = 0; c < TableEnd; ++c) {
            weights[c] = computeWeight(c);
            folds[c] = upperChar(QChar(c)).unicode();
        }
    }
};

const Tables &tables()
{
    // Built on the first call to weight or fold and shared by all later calls.
    static const Tables instance;
    return instance;
}

} // namespace

std::uint32_t weight(char16_t c)
{
    if (c < TableEnd)
        return tables().weights[c];
    // Matches what computeWeight gives for a character with no case mapping in Windows-1250.
    return QChar(c).isLetter() ? ForeignLetterBase + c : c;
}

char16_t fold(char16_t c)
{
    // Windows-1250 holds no cased letter above the Latin blocks.
    return c < TableEnd ? tables().folds[c] : c;
}

int compare(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const std::uint32_t wa = weight(a[i].unicode());
        const std::uint32_t wb = weight(b[i].unicode());
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // Equal weights over the common start are decided by length, so "Kow" sorts before "Kowal".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool startsWith(QStringView text, QStringView prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (weight(text[i].unicode()) != weight(prefix[i].unicode()))
            return false;
    }
    return true;
}

void appendKey(QStringView text, std::vector<std::uint32_t> &key)
{
    for (const QChar c : text)
        key.push_back(weight(c.unicode()));
}

bool startsWithFolded(QStringView text, QStringView prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (fold(text[i].unicode()) != fold(prefix[i].unicode()))
            return false;
    }
    return true;
}

bool equalsFolded(QStringView a, QStringView b)
{
    return a.size() == b.size() && startsWithFolded(a, b);
}

bool hasCasedCharacter(QStringView text)
{
    for (const QChar c : text) {
        // Cased means that upper-casing or lower-casing within Windows-1250 changes it; digits and
        // ß change under neither.
        if (fold(c.unicode()) != c.unicode() || lowerChar(c) != c)
            return true;
    }
    return false;
}

} // namespace wirs::collation
