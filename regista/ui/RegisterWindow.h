#pragma once

#include "RecordRules.h"
#include "RegistaSetup.h"
#include "RegisterTable.h"
#include "RegisterTypeAhead.h"

#include <QMainWindow>
#include <memory>

class QKeyEvent;
class QLabel;
class QTabWidget;

namespace wirs {
class RegisterGrid;
}

namespace regista {

class RegisterEditPage;
class RegisterSearchPage;

// The register manager's main window, on the federation register or (with an argument) the
// local register: the grid to browse, sort and type over, the edit page, the search page, the
// export and the import.
class RegisterWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit RegisterWindow(RegistaSetup setup, QWidget *parent = nullptr);
    ~RegisterWindow() override;

    wirs::RegisterTable &registerTable() { return *m_register; }
    const RegistaSetup &setup() const { return m_setup; }
    const RecordRules &recordRules() const { return m_rules; }

public Q_SLOTS:
    void showAbout();
    // Makes a field's column the sort column: its index orders the grid and its title is
    // highlighted; the club has no index and only loses the highlight.
    void sortByField(wirs::Field field);
    void createRecord();
    void search();
    void showAll();
    void exportRegister();
    void importRegister();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    QWidget *buildToolBar();
    QWidget *buildBrowsePage();
    void attachGrid();
    void detachGrid();
    void openRegister();
    void attachRecordRules();
    bool handleGridKey(QKeyEvent *event);
    void showTypedText();
    void clearTypeAhead();
    void updateRecordCount();
    void showEditPage();
    void focusField(wirs::Field field);
    void focusMoved(QWidget *now);
    // A record left in editing is stored; one the rules refuse is dropped only when the user
    // agrees. False keeps the window open on the field to mend.
    bool settlePendingRecord();
    // Before a command that needs the record being edited stored: posts it; false (the
    // director then on the failing field, or told why) leaves the command undone.
    bool storePendingRecord();
    void releaseAlias();

    RegistaSetup m_setup;
    RecordRules m_rules;
    wirs::RegisterTable *m_register = nullptr;
    std::unique_ptr<RegisterTypeAhead> m_typeAhead;
    wirs::RegisterGrid *m_grid = nullptr;
    QTabWidget *m_pages = nullptr;
    QWidget *m_browsePage = nullptr;
    RegisterEditPage *m_editPage = nullptr;
    RegisterSearchPage *m_searchPage = nullptr;
    QLabel *m_typedLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    int m_highlightedField = -1;
    bool m_aliasReleased = false;
};

} // namespace regista
