#pragma once

#include "RegisterTable.h"
#include "TestPrinting.h"

#include <QDir>
#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>

namespace wirs::test {

// Runs the event loop until the table's view is read afresh (another station changed the
// register), at most `milliseconds` long.
inline bool viewResetWithin(RegisterTable &table, int milliseconds)
{
    QEventLoop loop;
    bool reset = false;
    const QMetaObject::Connection connection =
        QObject::connect(&table, &RegisterTable::viewReset, &loop, [&] {
            reset = true;
            loop.quit();
        });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return reset;
}

// Direct access to a register file behind the engine's back, as another SQLite tool would.
class RawDatabase {
public:
    explicit RawDatabase(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    ~RawDatabase() { sqlite3_close_v2(m_db); }
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    // Rows of the statement's result, each column as text; empty on error (see error()).
    QList<QStringList> query(const QString &sql)
    {
        QList<QStringList> rows;
        sqlite3_stmt *statement = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, utf8.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return rows;
        }
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                row << (text ? QString::fromUtf8(text) : QString());
            }
            rows << row;
        }
        if (rc != SQLITE_DONE)
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(statement);
        return rows;
    }

    bool exec(const QString &sql)
    {
        m_error.clear();
        query(sql);
        return m_error.isEmpty();
    }

    QString error() const { return m_error; }

private:
    sqlite3 *m_db = nullptr;
    QString m_error;
};

inline QString registerFile(const QString &directory)
{
    return QDir(directory).filePath(QStringLiteral("BAZAI.DB"));
}

// Appends and posts a record given as its field texts in field order (missing ones empty).
inline void addRecord(RegisterTable &table, const QStringList &fields)
{
    table.append();
    for (int i = 0; i < fields.size(); ++i)
        table.setFieldText(i, fields[i]);
    EXPECT_TRUE(table.post()) << fields.join(u';').toStdString();
}

inline QStringList column(const RegisterTable &table, int field)
{
    QStringList texts;
    for (int p = 0; p < table.recordCount(); ++p)
        texts << table.textAt(p, field);
    return texts;
}

} // namespace wirs::test
