#pragma once

#include "RegisterTable.h"
#include "SharedSettings.h"

#include <QMainWindow>

namespace wirs {
class RegisterGrid;
}

namespace regista {

// The register manager's main window, on the federation register or (with an argument) the
// local register.
class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmMain(const QStringList &arguments, QWidget *parent = nullptr);
    ~TfmMain() override;

    wirs::RegisterTable *bnkBaza = nullptr;
    wirs::RegisterGrid *DBGrid1 = nullptr;

    const wirs::RegistaMode &mode() const { return m_mode; }
    const wirs::CodeLists &lists() const { return m_lists; }
    QString registerDirectory() const { return m_directory; }
    QString alias() const { return m_alias; }
    QString downloadAddress() const { return m_downloadAddress; }

public Q_SLOTS:
    void FormCreate();
    void FormClose();
    void O1Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void enterRegisterDirectory();
    void openRegister();

    QStringList m_arguments;
    wirs::RegistaMode m_mode;
    wirs::CodeLists m_lists;
    QString m_directory; // as stored in the settings file
    QString m_alias;
    QString m_downloadAddress;
    bool m_closed = false;
};

} // namespace regista
