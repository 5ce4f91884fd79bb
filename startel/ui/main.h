/*
 * Declares TForm1, the start-list main window that owns the federation and local register tables
 * and their grids. It exposes the code lists, register directories, club-print flag and alias
 * names read from the shared settings, and keeps a flag so that the aliases are released only
 * once.
 */
#pragma once

#include "RegisterTable.h"
#include "SharedSettings.h"

#include <QMainWindow>
#include <QStringList>

namespace wirs {
class RegisterGrid;
class RegisterModel;
} // namespace wirs

namespace startel {

// The start-list window: the start list on the left, the two registers on the right.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    wirs::RegisterTable *Table1 = nullptr; // federation register
    wirs::RegisterTable *Table2 = nullptr; // local register
    wirs::RegisterGrid *DBGrid1 = nullptr;
    wirs::RegisterGrid *DBGrid2 = nullptr;

    const wirs::CodeLists &lists() const { return m_lists; }
    const wirs::RegisterDirectories &registerDirectories() const { return m_directories; }
    bool printClub() const { return m_printClub; }
    const QStringList &aliasNames() const { return m_aliasNames; }

public Q_SLOTS:
    void FormCreate();
    void o1Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void openRegister(wirs::RegisterTable *table, const QString &alias);
    void releaseAliases();

    wirs::CodeLists m_lists;
    wirs::RegisterDirectories m_directories;
    bool m_printClub = false;
    QStringList m_aliasNames;
    // Set by the first releaseAliases call; later calls return without deleting again.
    bool m_aliasesReleased = false;
};

} // namespace startel
