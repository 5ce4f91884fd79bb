#include "RegisterStore.h"

#include "Numbers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {

// Each row's texts are addressed by 16-bit offsets; no register field comes near this.
constexpr std::size_t MaxRowText = std::numeric_limits<std::uint16_t>::max();

// Compaction is worth its pass only when the pool is big and mostly garbage.
constexpr std::size_t CompactionThreshold = 1 << 20;

} // namespace

std::uint64_t RegisterStore::nextGeneration()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

void RegisterStore::clear()
{
    changed();
    m_rows.clear();
    m_pool.clear();
    m_waste = 0;
}

void RegisterStore::write(Row &row, const RowValues &values)
{
    row.start = std::uint32_t(m_pool.size());
    std::size_t length = 0;
    for (int field = 0; field < FieldCount; ++field) {
        if (field == int(Field::WK))
            continue;
        const QStringView text = values.fields[field];
        const std::size_t take = std::min<std::size_t>(std::size_t(text.size()), MaxRowText - length);
        m_pool.insert(m_pool.end(), text.utf16(), text.utf16() + take);
        length += take;
        row.ends[slot(field)] = std::uint16_t(length);
    }
    row.wk = values.wk;
}

void RegisterStore::write(Row &row, const StoredRow &stored)
{
    row.start = std::uint32_t(m_pool.size());
    std::size_t length = 0;
    for (int field = 0; field < FieldCount; ++field) {
        if (field == int(Field::WK))
            continue;
        // Decoded straight into the pool: UTF-8 never needs more UTF-16 units than bytes.
        const QByteArrayView utf8 = stored.utf8[field];
        const std::size_t at = m_pool.size();
        m_pool.resize(at + std::size_t(utf8.size()));
        auto *out = reinterpret_cast<QChar *>(m_pool.data() + at);
        const std::size_t decoded = std::size_t(m_utf8.appendToBuffer(out, utf8) - out);
        const std::size_t take = std::min(decoded, MaxRowText - length);
        m_pool.resize(at + take);
        length += take;
        row.ends[slot(field)] = std::uint16_t(length);
    }
    row.wk = stored.wk;
}

int RegisterStore::add(const StoredRow &stored)
{
    changed();
    Row row{};
    row.live = true;
    write(row, stored);
    m_rows.push_back(row);
    return int(m_rows.size()) - 1;
}

int RegisterStore::add(const RowValues &values)
{
    changed();
    Row row{};
    row.live = true;
    write(row, values);
    m_rows.push_back(row);
    return int(m_rows.size()) - 1;
}

void RegisterStore::replace(int row, const RowValues &values)
{
    changed();
    compactIfWasteful();
    Row &target = m_rows[row];
    m_waste += target.ends.back();
    write(target, values);
}

void RegisterStore::kill(int row)
{
    changed();
    Row &target = m_rows[row];
    if (!target.live)
        return;
    target.live = false;
    m_waste += target.ends.back();
}

void RegisterStore::compactIfWasteful()
{
    if (m_waste < CompactionThreshold || m_waste < m_pool.size() / 2)
        return;
    std::vector<char16_t> pool;
    pool.reserve(m_pool.size() - m_waste);
    for (Row &row : m_rows) {
        const std::uint32_t start = std::uint32_t(pool.size());
        if (row.live)
            pool.insert(pool.end(), m_pool.begin() + row.start, m_pool.begin() + row.start + row.ends.back());
        else
            row.ends.fill(0);
        row.start = start;
    }
    m_pool.swap(pool);
    m_waste = 0;
}

QString RegisterStore::fieldText(int row, int field) const
{
    if (field == int(Field::WK))
        return numberText(m_rows[row].wk);
    return text(row, field).toString();
}

void RegisterStore::fill(int row, PlayerRecord &record) const
{
    for (int field = 0; field < FieldCount; ++field) {
        if (field == int(Field::WK)) {
            record[field] = numberText(m_rows[row].wk);
            continue;
        }
        const QStringView source = text(row, field);
        QString &target = record[field];
        target.resize(source.size());
        std::copy(source.begin(), source.end(), target.begin());
    }
}

QString RegisterStore::numberText(double value)
{
    if (std::isnan(value))
        return {};
    // A negative zero is the coefficient 0, and is written so.
    if (value == 0)
        value = 0;
    // Below 2^53 every whole number is a double of its own, so the fewest digits that give the
    // value back are the fewest after the point, which to_chars writes in fixed notation. Above
    // it, fixed notation spells out the double's exact whole value (99999999999999991611392 for
    // 1e23); the shortest digits padded with zeros give the same double back and are what was
    // typed. The longest fixed form, the smallest subnormal, has 324 decimals.
    constexpr double WholeNumbersExact = 9007199254740992.0;
    std::array<char, 400> text;
    if (std::isinf(value) || std::abs(value) < WholeNumbersExact) {
        const std::to_chars_result fixed =
            std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
        return QString::fromLatin1(text.data(), fixed.ptr - text.data());
    }
    // "d.ddde+XX", with XX at least 15: every digit stands before the point.
    const std::to_chars_result scientific =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
    const char *exponentMark = std::find(text.data(), scientific.ptr, 'e');
    int exponent = 0;
    std::from_chars(exponentMark + 2, scientific.ptr, exponent);
    QString digits;
    for (const char *c = text.data(); c != exponentMark; ++c) {
        if (*c != '.')
            digits += QLatin1Char(*c);
    }
    const qsizetype wholeDigits = exponent + 1 + (value < 0 ? 1 : 0);
    return digits.leftJustified(wholeDigits, u'0');
}

double RegisterStore::parseNumber(const QString &text)
{
    if (QStringView(text).trimmed().isEmpty())
        return EmptyNumber;
    const std::optional<double> value = parseDecimal(text);
    if (!value)
        throw DatabaseError(DatabaseErrorKind::BadNumber,
                            u"'%1' is not a valid floating point value"_s.arg(text));
    return *value;
}

} // namespace wirs
