#pragma once

#include "RulesChoice.h"
#include "SeriesDefinition.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace cyklar {

// The rules of a classification and its tie-break order ("Regulamin").
class TForm4 : public QDialog {
    Q_OBJECT
public:
    TForm4(const QList<TournamentEntry> &entries, const SeriesRules &rules, QWidget *parent = nullptr);

    // What OK accepted: the rules, and the tie-break order as list places.
    SeriesRules rules() const;
    QList<int> tieBreakOrder() const;

    QListWidget *ListBox1 = nullptr;      // the tie-break order
    QListWidget *ListBox2 = nullptr;      // tournaments outside it
    QRadioButton *RadioButton1 = nullptr; // wszystkie
    QRadioButton *RadioButton2 = nullptr; // najlepszych
    QRadioButton *RadioButton3 = nullptr; // zależnie od typu
    QRadioButton *RadioButton4 = nullptr; // parami
    QRadioButton *RadioButton5 = nullptr; // indywidualna
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

public Q_SLOTS:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void ListBox1DblClick();
    void ListBox2DblClick();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void buildControls();
    void fill(const QList<TournamentEntry> &entries, const SeriesRules &rules);
    RulesChoice choice() const;
    static void moveSelected(QListWidget *from, QListWidget *to);

    SeriesRules m_rules;
};

} // namespace cyklar
