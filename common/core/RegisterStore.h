#pragma once

#include "RegisterDatabase.h"
#include "RegisterSchema.h"

#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <array>
#include <cstdint>
#include <vector>

namespace wirs {

// The rows of an open register, held compactly: the texts of all rows back to back in one
// pool, and per row its start in the pool, where each field ends and the coefficient.
// A register of 100,000 players then costs a few megabytes and no allocation per field.
// Rows are numbered in the order they were added; a deleted row keeps its number (dead).
class RegisterStore {
public:
    void clear();
    int size() const { return int(m_rows.size()); }

    // The values must not point into this store (the pool may move).
    int add(const RowValues &values);
    int add(const StoredRow &row);
    void replace(int row, const RowValues &values);
    void kill(int row);
    bool isLive(int row) const { return m_rows[row].live; }
    // Changes with every change of the rows, and no two stores ever share a value: an order
    // worked out for one generation stays right until the generation changes.
    std::uint64_t generation() const { return m_generation; }

    // Any field but WK.
    QStringView text(int row, int field) const
    {
        const Row &r = m_rows[size_t(row)];
        const int s = slot(field);
        const std::uint16_t begin = s == 0 ? 0 : r.ends[size_t(s - 1)];
        return QStringView(m_pool.data() + r.start + begin, r.ends[size_t(s)] - begin);
    }
    double wk(int row) const { return m_rows[row].wk; }
    // Any field; WK in its shortest decimal form.
    QString fieldText(int row, int field) const;
    // Fills a record, reusing the buffers it already has (for filtering without allocating).
    void fill(int row, PlayerRecord &record) const;

    // WK as text: the fewest digits that read back as the same double, with "." and never an
    // exponent (100000, not 1e+05; 1e23 as a 1 and 23 zeros), 0 for a negative zero, empty for
    // an empty coefficient.
    static QString numberText(double value);
    // WK from text with "." (surrounding blanks ignored); EmptyNumber for an empty text.
    // Throws DatabaseError on anything else that is not a finite number.
    static double parseNumber(const QString &text);

private:
    static constexpr int TextFields = FieldCount - 1; // every field but WK
    static int slot(int field) { return field < int(Field::WK) ? field : field - 1; }

    struct Row {
        std::uint32_t start;
        std::array<std::uint16_t, TextFields> ends; // relative to start
        bool live;
        double wk;
    };

    void write(Row &row, const RowValues &values);
    void write(Row &row, const StoredRow &stored);
    void compactIfWasteful();

    std::vector<Row> m_rows;
    std::vector<char16_t> m_pool;
    std::size_t m_waste = 0; // pool characters of replaced or deleted rows
    std::uint64_t m_generation = nextGeneration();

    void changed() { m_generation = nextGeneration(); }
    static std::uint64_t nextGeneration();
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

} // namespace wirs
