#include "RegisterStore.h"

#include "Numbers.h"

#include <QLocale>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <iterator>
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
    // A coefficient is mostly a whole number or has a decimal or two. The fewest decimals k
    // whose m / 10^k gives back the very same double are then the shortest form, which the
    // locale would also write, so those are written here without its general algorithm.
    constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (std::abs(value) < 1e12 && !(value == 0 && std::signbit(value))) {
        for (int k = 0; k < int(std::size(PowersOfTen)); ++k) {
            const double scaled = std::round(value * PowersOfTen[k]);
            if (scaled / PowersOfTen[k] != value)
                continue;
            const std::int64_t m = std::int64_t(std::abs(scaled));
            QString digits = QString::number(m).rightJustified(k + 1, u'0');
            if (k > 0)
                digits.insert(digits.size() - k, u'.');
            return value < 0 ? u'-' + digits : digits;
        }
    }
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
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
