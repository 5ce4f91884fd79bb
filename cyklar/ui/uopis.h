#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace cyklar {

// The description of one tournament of the series ("Opis imprezy").
class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3(const QString &resultFile, int tieBreak, const QString &name, QWidget *parent = nullptr);

    QString name() const;

    QLabel *Label1 = nullptr; // result file
    QLabel *Label2 = nullptr; // place in the tie-break order
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

} // namespace cyklar
