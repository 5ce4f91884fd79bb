#pragma once

#include "RegistaSetup.h"
#include "RegisterTable.h"

#include <QMainWindow>

namespace wirs {
class RegisterGrid;
}

namespace regista {

// The register manager's main window, on the federation register or (with an argument) the
// local register.
class RegisterWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit RegisterWindow(RegistaSetup setup, QWidget *parent = nullptr);
    ~RegisterWindow() override;

    wirs::RegisterTable &registerTable() { return *m_register; }
    const RegistaSetup &setup() const { return m_setup; }

public Q_SLOTS:
    void showAbout();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void openRegister();
    // Stores a record left in editing; the user chose to leave, so one that cannot be stored
    // is dropped.
    void postPendingRecord();
    void releaseAlias();

    RegistaSetup m_setup;
    wirs::RegisterTable *m_register = nullptr;
    wirs::RegisterGrid *m_grid = nullptr;
    bool m_aliasReleased = false;
};

} // namespace regista
