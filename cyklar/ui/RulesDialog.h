/*
 * Declares the rules dialog. Its constructor takes the entries and the current rules, and after an
 * accepted exec the caller reads rules() and tieBreakOrder(). Private slots serve the list
 * buttons, the arrow state and the OK check.
 */
#pragma once

#include "RulesChoice.h"
#include "SeriesDefinition.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace cyklar {

// The rules of a classification and its tie-break order ("Regulamin").
class RulesDialog : public QDialog {
    Q_OBJECT
public:
    RulesDialog(const QList<TournamentEntry> &entries, const SeriesRules &rules, QWidget *parent = nullptr);

    // What OK accepted: the rules, and the tie-break order as list places.
    SeriesRules rules() const;
    QList<int> tieBreakOrder() const;

private Q_SLOTS:
    void addToTieBreakOrder();
    void removeFromTieBreakOrder();
    void moveUpInTieBreakOrder();
    void moveDownInTieBreakOrder();
    void enableMoveButtons();
    void acceptCompleteChoice();

private:
    void buildControls();
    void fill(const QList<TournamentEntry> &entries, const SeriesRules &rules);
    RulesChoice choice() const;
    // Static, as it works only on the two lists passed in and touches no member.
    static void moveSelected(QListWidget *from, QListWidget *to);
    void moveInTieBreakOrder(int step);

    // The value rules() returns: the constructor's rules until OK is accepted, then the converted
    // choice.
    SeriesRules m_rules;
    // Widget pointers stay null until buildControls creates the widgets, which are children of the
    // dialog and owned through it.
    QRadioButton *m_individualButton = nullptr;
    QRadioButton *m_pairsButton = nullptr;
    QRadioButton *m_allCountButton = nullptr;
    QRadioButton *m_bestCountButton = nullptr;
    QRadioButton *m_countByTypeButton = nullptr;
    QLineEdit *m_bestCountEdit = nullptr;
    QLineEdit *m_matchpointCountEdit = nullptr;
    QLineEdit *m_impCountEdit = nullptr;
    QLineEdit *m_individualCountEdit = nullptr;
    QLineEdit *m_teamCountEdit = nullptr;
    QCheckBox *m_applyRulesCheck = nullptr;
    QListWidget *m_availableList = nullptr;
    QListWidget *m_tieBreakList = nullptr;
    QToolButton *m_addToOrderButton = nullptr;
    QToolButton *m_removeFromOrderButton = nullptr;
    QToolButton *m_moveUpButton = nullptr;
    QToolButton *m_moveDownButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace cyklar
