/*
 * Edits the rules of a series classification in a modal dialog: individual or pairs, how many
 * tournaments count (all, a best number, or a number per tournament type), whether the rules apply
 * at all, and the tie-break order of tournaments. The constructor builds the widgets, then fills
 * them from the given entries and rules. Tournaments move between an available list and an ordered
 * list, and each item keeps its entry place. OK gathers the widgets into a RulesChoice and has
 * checkRulesChoice judge it. Only an accepted choice is converted by rulesFromChoice into m_rules;
 * the caller then reads rules() and tieBreakOrder().
 */
#include "RulesDialog.h"

#include "ToolIcons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cyklar {

namespace {

// Each list item carries the list place of its tournament, so that two tournaments of the
// same name stay two tournaments.
constexpr int PlaceRole = Qt::UserRole;

// Returns the same widget after naming it, so a widget can be created, named and stored in one
// expression.
template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// The button shows only an icon, so the hint serves as both its tooltip and its accessible name.
QToolButton *toolButton(QWidget *parent, const QString &name, wirs::ToolIcon icon, const QString &hint)
{
    auto *button = named(new QToolButton(parent), name);
    button->setIcon(wirs::toolIcon(icon));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    return button;
}

// Constructing the item with the list as parent appends it at the end and gives the list
// ownership. The stored place is the entry's index in the entries list, and tieBreakOrder reads it
// back.
void addItem(QListWidget *list, const TournamentEntry &entry, int place)
{
    auto *item = new QListWidgetItem(entry.name, list);
    item->setData(PlaceRole, place);
}

} // namespace

// m_rules starts as the given rules, so rules() returns them unchanged unless OK passes the check.
// The widgets must exist before fill writes into them, which fixes the call order here.
RulesDialog::RulesDialog(const QList<TournamentEntry> &entries, const SeriesRules &rules, QWidget *parent)
    : QDialog(parent), m_rules(rules)
{
    setObjectName(u"Form4"_s);
    setWindowTitle(u"Regulamin"_s);
    buildControls();
    fill(entries, rules);
}

void RulesDialog::buildControls()
{
    auto *layout = new QVBoxLayout(this);

    auto *kind = named(new QGroupBox(u"Klasyfikacja ..."_s, this), u"GroupBox1"_s);
    auto *kindLayout = new QHBoxLayout(kind);
    m_individualButton = named(new QRadioButton(u"indywidualna"_s, kind), u"RadioButton5"_s);
    m_pairsButton = named(new QRadioButton(u"parami"_s, kind), u"RadioButton4"_s);
    kindLayout->addWidget(m_individualButton);
    kindLayout->addWidget(m_pairsButton);
    layout->addWidget(kind);

    auto *count = named(new QGroupBox(u"Ilość zaliczanych turniejów"_s, this), u"GroupBox2"_s);
    auto *countLayout = new QGridLayout(count);
    m_allCountButton = named(new QRadioButton(u"wszystkie"_s, count), u"RadioButton1"_s);
    m_bestCountButton = named(new QRadioButton(u"najlepszych"_s, count), u"RadioButton2"_s);
    m_countByTypeButton = named(new QRadioButton(u"zależnie od typu:"_s, count), u"RadioButton3"_s);
    m_bestCountEdit = named(new QLineEdit(count), u"Edit1"_s);
    m_matchpointCountEdit = named(new QLineEdit(count), u"Edit2"_s);
    m_impCountEdit = named(new QLineEdit(count), u"Edit3"_s);
    m_individualCountEdit = named(new QLineEdit(count), u"Edit4"_s);
    m_teamCountEdit = named(new QLineEdit(count), u"Edit5"_s);
    // Grid rows: 0 holds "all", 1 holds "best" with its count, 2 holds "by type", and rows 3 to 6
    // hold one label and edit per type.
    countLayout->addWidget(m_allCountButton, 0, 0);
    countLayout->addWidget(m_bestCountButton, 1, 0);
    countLayout->addWidget(m_bestCountEdit, 1, 1);
    countLayout->addWidget(m_countByTypeButton, 2, 0);
    const QStringList typeLabels{u"maksy"_s, u"impy"_s, u"indywiduele"_s, u"teamy"_s};
    // This order (matchpoints, IMPs, individual, teams) must match typeCounts indices 0 to 3 in
    // fill and choice, and indices 1 to 4 of the focus list in acceptCompleteChoice.
    const QList<QLineEdit *> typeEdits{m_matchpointCountEdit, m_impCountEdit, m_individualCountEdit,
                                       m_teamCountEdit};
    for (int i = 0; i < 4; ++i) {
        countLayout->addWidget(new QLabel(typeLabels[i], count), 3 + i, 0, Qt::AlignRight);
        countLayout->addWidget(typeEdits[i], 3 + i, 1);
    }
    layout->addWidget(count);

    auto *split = named(new QGroupBox(u"Dzielenie lokat"_s, this), u"GroupBox3"_s);
    auto *splitLayout = new QGridLayout(split);
    m_availableList = named(new QListWidget(split), u"ListBox2"_s);
    m_tieBreakList = named(new QListWidget(split), u"ListBox1"_s);
    splitLayout->addWidget(new QLabel(u"Dostępne turnieje"_s, split), 0, 0);
    splitLayout->addWidget(new QLabel(u"Wg turnieju w kolejności:"_s, split), 0, 2);
    // Available tournaments sit in column 0 and the order in column 2, with the move buttons
    // between them in column 1.
    splitLayout->addWidget(m_availableList, 1, 0);
    splitLayout->addWidget(m_tieBreakList, 1, 2);
    auto *buttons = new QVBoxLayout;
    m_addToOrderButton = toolButton(split, u"SpeedButton1"_s, wirs::ToolIcon::MoveRight, u"Dodaj"_s);
    m_removeFromOrderButton = toolButton(split, u"SpeedButton2"_s, wirs::ToolIcon::MoveLeft, u"Usuń"_s);
    m_moveUpButton = toolButton(split, u"SpeedButton3"_s, wirs::ToolIcon::MoveUp, u"Oznaczony do góry"_s);
    m_moveDownButton = toolButton(split, u"SpeedButton4"_s, wirs::ToolIcon::MoveDown, u"Oznaczony w dół"_s);
    for (QToolButton *b : {m_addToOrderButton, m_removeFromOrderButton, m_moveUpButton, m_moveDownButton})
        buttons->addWidget(b);
    splitLayout->addLayout(buttons, 1, 1);
    layout->addWidget(split);

    m_applyRulesCheck =
        named(new QCheckBox(u"Stosuj regulamin w klasyfikacji (najlepsze wyniki, dzielenie lokat)"_s, this),
              u"applyRulesCheck"_s);
    m_applyRulesCheck->setToolTip(u"Bez zaznaczenia suma obejmuje wszystkie turnieje, "
                                  u"a równe sumy nie dzielą miejsc."_s);
    layout->addWidget(m_applyRulesCheck);

    auto *bottom = new QHBoxLayout;
    m_okButton = named(new QPushButton(u"OK"_s, this), u"BitBtn1"_s);
    m_cancelButton = named(new QPushButton(u"Zaniechaj"_s, this), u"BitBtn2"_s);
    // Enter presses OK, which still goes through acceptCompleteChoice's check.
    m_okButton->setDefault(true);
    bottom->addStretch();
    bottom->addWidget(m_okButton);
    bottom->addWidget(m_cancelButton);
    layout->addLayout(bottom);

    connect(m_addToOrderButton, &QToolButton::clicked, this, &RulesDialog::addToTieBreakOrder);
    connect(m_removeFromOrderButton, &QToolButton::clicked, this, &RulesDialog::removeFromTieBreakOrder);
    // A double-click moves the selected item the same way the buttons do; the slots take no
    // argument, so the item the signal carries is dropped.
    connect(m_availableList, &QListWidget::itemDoubleClicked, this, &RulesDialog::addToTieBreakOrder);
    connect(m_tieBreakList, &QListWidget::itemDoubleClicked, this, &RulesDialog::removeFromTieBreakOrder);
    connect(m_moveUpButton, &QToolButton::clicked, this, &RulesDialog::moveUpInTieBreakOrder);
    connect(m_moveDownButton, &QToolButton::clicked, this, &RulesDialog::moveDownInTieBreakOrder);
    // The up and down arrows follow the order list's selection.
    connect(m_tieBreakList, &QListWidget::itemSelectionChanged, this, &RulesDialog::enableMoveButtons);
    // OK runs the check first instead of closing the dialog directly.
    connect(m_okButton, &QPushButton::clicked, this, &RulesDialog::acceptCompleteChoice);
    connect(m_cancelButton, &QPushButton::clicked, this, &RulesDialog::reject);
    // Nothing is selected yet, so this call starts both arrows disabled.
    enableMoveButtons();
}

void RulesDialog::fill(const QList<TournamentEntry> &entries, const SeriesRules &rules)
{
    // tieBreakLists splits the entry places into those outside the order and those in it, in
    // order. Each place indexes entries, so it must lie within that list's range.
    const TieBreakLists lists = tieBreakLists(entries);
    for (const int place : lists.available)
        addItem(m_availableList, entries[place], place);
    for (const int place : lists.order)
        addItem(m_tieBreakList, entries[place], place);

    // When the rules leave the kind unset, the individual button is checked.
    const RulesChoice c = choiceFromRules(rules);
    (c.individual.value_or(true) ? m_individualButton : m_pairsButton)->setChecked(true);
    m_bestCountEdit->setText(c.best);
    m_matchpointCountEdit->setText(c.typeCounts[0]);
    m_impCountEdit->setText(c.typeCounts[1]);
    m_individualCountEdit->setText(c.typeCounts[2]);
    m_teamCountEdit->setText(c.typeCounts[3]);
    m_applyRulesCheck->setChecked(c.applied);
    // Count::None checks no count button, so the dialog can open with no count chosen.
    switch (c.count) {
    case RulesChoice::Count::All:
        m_allCountButton->setChecked(true);
        break;
    case RulesChoice::Count::Best:
        m_bestCountButton->setChecked(true);
        break;
    case RulesChoice::Count::ByType:
        m_countByTypeButton->setChecked(true);
        break;
    case RulesChoice::Count::None:
        break;
    }
}

// Moves the first selected item to the end of the other list; in the lists' default single
// selection that is the only one. With no selection it does nothing.
void RulesDialog::moveSelected(QListWidget *from, QListWidget *to)
{
    const QList<QListWidgetItem *> selected = from->selectedItems();
    if (selected.isEmpty())
        return;
    // takeItem removes the item without deleting it, and addItem then hands it to the target list.
    QListWidgetItem *item = from->takeItem(from->row(selected.front()));
    to->addItem(item);
    // Clearing both selections leaves nothing selected after the move.
    from->clearSelection();
    to->clearSelection();
}

// Moves the selected order item by step rows and stays inside the list. Example with three items:
// row 1 with step -1 goes to row 0; row 2 with step 1 would reach row 3, which equals the count,
// so nothing happens.
void RulesDialog::moveInTieBreakOrder(int step)
{
    const QList<QListWidgetItem *> selected = m_tieBreakList->selectedItems();
    if (selected.isEmpty())
        return;
    const int from = m_tieBreakList->row(selected.front());
    const int to = from + step;
    if (to < 0 || to >= m_tieBreakList->count())
        return;
    QListWidgetItem *item = m_tieBreakList->takeItem(from);
    m_tieBreakList->insertItem(to, item);
    // Reselecting the moved item lets repeated clicks keep moving the same tournament.
    m_tieBreakList->setCurrentItem(item);
    // Recomputes the arrows for the new row, so reaching row 0 disables up.
    enableMoveButtons();
}

void RulesDialog::moveUpInTieBreakOrder()
{
    moveInTieBreakOrder(-1);
}

void RulesDialog::moveDownInTieBreakOrder()
{
    moveInTieBreakOrder(1);
}

// The arrows act on the selected tournament of the order, and only where it can go.
void RulesDialog::enableMoveButtons()
{
    const QList<QListWidgetItem *> selected = m_tieBreakList->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_tieBreakList->row(selected.front());
    // With three items: row 0 enables only down, row 2 only up, row 1 both, and no selection (row
    // -1) neither.
    m_moveUpButton->setEnabled(row > 0);
    m_moveDownButton->setEnabled(row >= 0 && row + 1 < m_tieBreakList->count());
}

void RulesDialog::addToTieBreakOrder()
{
    moveSelected(m_availableList, m_tieBreakList);
}

void RulesDialog::removeFromTieBreakOrder()
{
    moveSelected(m_tieBreakList, m_availableList);
}

RulesChoice RulesDialog::choice() const
{
    // A radio group with no checked button leaves individual or count at the RulesChoice default.
    // Edit texts go in as typed; checkRulesChoice judges them later.
    RulesChoice c;
    if (m_individualButton->isChecked())
        c.individual = true;
    else if (m_pairsButton->isChecked())
        c.individual = false;
    if (m_allCountButton->isChecked())
        c.count = RulesChoice::Count::All;
    else if (m_bestCountButton->isChecked())
        c.count = RulesChoice::Count::Best;
    else if (m_countByTypeButton->isChecked())
        c.count = RulesChoice::Count::ByType;
    c.best = m_bestCountEdit->text();
    // The type order is the same as in fill, indices 0 to 3.
    c.typeCounts = {m_matchpointCountEdit->text(), m_impCountEdit->text(), m_individualCountEdit->text(),
                    m_teamCountEdit->text()};
    c.applied = m_applyRulesCheck->isChecked();
    return c;
}

void RulesDialog::acceptCompleteChoice()
{
    // A rejected choice keeps the dialog open and leaves m_rules unchanged.
    const RulesChoice c = choice();
    const RulesVerdict verdict = checkRulesChoice(c);
    if (!verdict.accepted) {
        // focusField indexes this list: 0 is the best count and 1 to 4 are the type counts. A
        // negative value focuses nothing.
        const QList<QLineEdit *> fields{m_bestCountEdit, m_matchpointCountEdit, m_impCountEdit,
                                        m_individualCountEdit, m_teamCountEdit};
        if (verdict.focusField >= 0)
            fields[verdict.focusField]->setFocus();
        return;
    }
    // Only an accepted choice reaches m_rules.
    m_rules = rulesFromChoice(c);
    accept();
}

SeriesRules RulesDialog::rules() const
{
    return m_rules;
}

// Returns the place stored in each order item, top to bottom, read from the list when called.
// Example: rows holding places 3 and 0 give {3, 0}.
QList<int> RulesDialog::tieBreakOrder() const
{
    QList<int> places;
    for (int i = 0; i < m_tieBreakList->count(); ++i)
        places.append(m_tieBreakList->item(i)->data(PlaceRole).toInt());
    return places;
}

} // namespace cyklar
