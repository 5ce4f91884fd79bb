#pragma once

#include "RegisterTable.h"
#include "SharedSettings.h"

#include <QMainWindow>

namespace cyklar {

// The classification window of a series.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    wirs::RegisterTable *TPZBS = nullptr; // federation register
    wirs::RegisterTable *TLOK = nullptr;  // local register

public Q_SLOTS:
    void FormCreate();
    void FormClose();
    void oprogramie1Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    bool m_closed = false;
};

} // namespace cyklar
