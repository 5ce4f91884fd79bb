/*
 * Implements the rules dialog for a series classification. The constructor copies the given rules,
 * builds the widgets and fills them from the tournament entries and rules. ListBox2 holds
 * tournaments outside the tie-break order and ListBox1 holds the order itself; each item carries
 * its entry index, and arrow buttons or double clicks move the selected item between the two
 * lists. OK reads the widgets into a RulesChoice and has checkRulesChoice judge it. If the choice
 * is refused, focus goes to the named edit and the dialog stays open; if it is accepted, the rules
 * are converted and stored and the dialog closes. Afterwards, rules() and tieBreakOrder() give the
 * caller the results.
 */
#include "regul.h"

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

// Sets the object name and returns the same pointer with its own type, so creating, naming and
// storing a widget fit in one expression.
template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text, const QString &hint)
{
    auto *button = named(new QToolButton(parent), name);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

// Creating the item with the list as parent appends it to the end of that list. The stored place
// is the index into entries, which tieBreakOrder later reads back.
void addItem(QListWidget *list, const TournamentEntry &entry, int place)
{
    auto *item = new QListWidgetItem(entry.name, list);
    item->setData(PlaceRole, place);
}

} // namespace

// m_rules starts as the given rules, so rules() still returns them unchanged if the dialog is
// cancelled.
TForm4::TForm4(const QList<TournamentEntry> &entries, const SeriesRules &rules, QWidget *parent)
    : QDialog(parent), m_rules(rules)
{
    setObjectName(u"Form4"_s);
    setWindowTitle(u"Regulamin"_s);
    buildControls();
    fill(entries, rules);
}

void TForm4::buildControls()
{
    auto *layout = new QVBoxLayout(this);

    // Radio buttons sharing a parent widget are exclusive among themselves, so the two kind
    // buttons and the three count buttons form separate groups.
    auto *kind = named(new QGroupBox(u"Klasyfikacja ..."_s, this), u"GroupBox1"_s);
    auto *kindLayout = new QHBoxLayout(kind);
    RadioButton5 = named(new QRadioButton(u"indywidualna"_s, kind), u"RadioButton5"_s);
    RadioButton4 = named(new QRadioButton(u"parami"_s, kind), u"RadioButton4"_s);
    kindLayout->addWidget(RadioButton5);
    kindLayout->addWidget(RadioButton4);
    layout->addWidget(kind);

    auto *count = named(new QGroupBox(u"Ilość zaliczanych turniejów"_s, this), u"GroupBox2"_s);
    auto *countLayout = new QGridLayout(count);
    RadioButton1 = named(new QRadioButton(u"wszystkie"_s, count), u"RadioButton1"_s);
    RadioButton2 = named(new QRadioButton(u"najlepszych"_s, count), u"RadioButton2"_s);
    RadioButton3 = named(new QRadioButton(u"zależnie od typu:"_s, count), u"RadioButton3"_s);
    Edit1 = named(new QLineEdit(count), u"Edit1"_s);
    Edit2 = named(new QLineEdit(count), u"Edit2"_s);
    Edit3 = named(new QLineEdit(count), u"Edit3"_s);
    Edit4 = named(new QLineEdit(count), u"Edit4"_s);
    Edit5 = named(new QLineEdit(count), u"Edit5"_s);
    countLayout->addWidget(RadioButton1, 0, 0);
    countLayout->addWidget(RadioButton2, 1, 0);
    countLayout->addWidget(Edit1, 1, 1);
    countLayout->addWidget(RadioButton3, 2, 0);
    // Index i links a label, an edit and c.typeCounts[i], placed on rows 3 to 6. For example, i =
    // 2 puts "indywiduele" on row 5 next to Edit4, which fill() sets from typeCounts[2].
    const QStringList typeLabels{u"maksy"_s, u"impy"_s, u"indywiduele"_s, u"teamy"_s};
    const QList<QLineEdit *> typeEdits{Edit2, Edit3, Edit4, Edit5};
    for (int i = 0; i < 4; ++i) {
        countLayout->addWidget(new QLabel(typeLabels[i], count), 3 + i, 0, Qt::AlignRight);
        countLayout->addWidget(typeEdits[i], 3 + i, 1);
    }
    layout->addWidget(count);

    auto *split = named(new QGroupBox(u"Dzielenie lokat"_s, this), u"GroupBox3"_s);
    auto *splitLayout = new QGridLayout(split);
    ListBox2 = named(new QListWidget(split), u"ListBox2"_s);
    ListBox1 = named(new QListWidget(split), u"ListBox1"_s);
    splitLayout->addWidget(new QLabel(u"Dostępne turnieje"_s, split), 0, 0);
    splitLayout->addWidget(new QLabel(u"Wg turnieju w kolejności:"_s, split), 0, 2);
    splitLayout->addWidget(ListBox2, 1, 0);
    splitLayout->addWidget(ListBox1, 1, 2);
    auto *buttons = new QVBoxLayout;
    // ListBox2 sits in column 0, the buttons in column 1 and ListBox1 in column 2, so ">" adds a
    // tournament to the order and "<" removes it.
    SpeedButton1 = toolButton(split, u"SpeedButton1"_s, u">"_s, u"Dodaj"_s);
    SpeedButton2 = toolButton(split, u"SpeedButton2"_s, u"<"_s, u"Usuń"_s);
    SpeedButton3 = toolButton(split, u"SpeedButton3"_s, u"^"_s, u"Oznaczony do góry"_s);
    SpeedButton4 = toolButton(split, u"SpeedButton4"_s, u"v"_s, u"Oznaczony w dół"_s);
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        buttons->addWidget(b);
    splitLayout->addLayout(buttons, 1, 1);
    layout->addWidget(split);

    auto *bottom = new QHBoxLayout;
    BitBtn1 = named(new QPushButton(u"OK"_s, this), u"BitBtn1"_s);
    BitBtn2 = named(new QPushButton(u"Zaniechaj"_s, this), u"BitBtn2"_s);
    BitBtn1->setDefault(true);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);
    layout->addLayout(bottom);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm4::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm4::SpeedButton2Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm4::ListBox1DblClick);
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, &TForm4::ListBox2DblClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm4::BitBtn2Click);
    // "Oznaczony do góry" and "Oznaczony w dół" have never had an action.
}

void TForm4::fill(const QList<TournamentEntry> &entries, const SeriesRules &rules)
{
    // Each place in both lists is an index into entries, so entries[place] is always the entry
    // that place names.
    const TieBreakLists lists = tieBreakLists(entries);
    for (const int place : lists.available)
        addItem(ListBox2, entries[place], place);
    for (const int place : lists.order)
        addItem(ListBox1, entries[place], place);

    const RulesChoice c = choiceFromRules(rules);
    (c.individual.value_or(true) ? RadioButton5 : RadioButton4)->setChecked(true);
    Edit1->setText(c.best);
    Edit2->setText(c.typeCounts[0]);
    Edit3->setText(c.typeCounts[1]);
    Edit4->setText(c.typeCounts[2]);
    Edit5->setText(c.typeCounts[3]);
    switch (c.count) {
    case RulesChoice::Count::All:
        RadioButton1->setChecked(true);
        break;
    case RulesChoice::Count::Best:
        RadioButton2->setChecked(true);
        break;
    case RulesChoice::Count::ByType:
        RadioButton3->setChecked(true);
        break;
    // No count button is checked in this case, and choice() then sets no count either.
    case RulesChoice::Count::None:
        break;
    }
}

// Only the first selected item moves, and it is appended at the end of the target list, so a
// tournament added to ListBox1 takes the last tie-break position. With nothing selected, nothing
// changes. Both selections are cleared afterwards.
void TForm4::moveSelected(QListWidget *from, QListWidget *to)
{
    const QList<QListWidgetItem *> selected = from->selectedItems();
    if (selected.isEmpty())
        return;
    QListWidgetItem *item = from->takeItem(from->row(selected.front()));
    to->addItem(item);
    from->clearSelection();
    to->clearSelection();
}

void TForm4::SpeedButton1Click()
{
    moveSelected(ListBox2, ListBox1);
}

void TForm4::SpeedButton2Click()
{
    moveSelected(ListBox1, ListBox2);
}

// Moves the current selection rather than the item passed by the signal; the click that starts the
// double click has already selected that item.
void TForm4::ListBox1DblClick()
{
    SpeedButton2Click();
}

void TForm4::ListBox2DblClick()
{
    SpeedButton1Click();
}

// A group with no checked button leaves its field at the RulesChoice default. The edits are passed
// on as raw text, and checkRulesChoice judges them.
RulesChoice TForm4::choice() const
{
    RulesChoice c;
    if (RadioButton5->isChecked())
        c.individual = true;
    else if (RadioButton4->isChecked())
        c.individual = false;
    if (RadioButton1->isChecked())
        c.count = RulesChoice::Count::All;
    else if (RadioButton2->isChecked())
        c.count = RulesChoice::Count::Best;
    else if (RadioButton3->isChecked())
        c.count = RulesChoice::Count::ByType;
    c.best = Edit1->text();
    c.typeCounts = {Edit2->text(), Edit3->text(), Edit4->text(), Edit5->text()};
    return c;
}

void TForm4::BitBtn1Click()
{
    const RulesChoice c = choice();
    const RulesVerdict verdict = checkRulesChoice(c);
    if (!verdict.accepted) {
        // focusField indexes this list: 0 is the best-count edit and 1 to 4 are the type edits in
        // typeCounts order. A negative value refuses without moving focus, and the dialog stays
        // open either way.
        const QList<QLineEdit *> fields{Edit1, Edit2, Edit3, Edit4, Edit5};
        if (verdict.focusField >= 0)
            fields[verdict.focusField]->setFocus();
        return;
    }
    // m_rules is replaced only once the check has passed.
    m_rules = rulesFromChoice(c);
    accept();
}

void TForm4::BitBtn2Click()
{
    reject();
}

SeriesRules TForm4::rules() const
{
    return m_rules;
}

// Reads ListBox1 from top to bottom as it stands when called. For example, if the list shows the
// entries at places 2 and then 0, the result is {2, 0}.
QList<int> TForm4::tieBreakOrder() const
{
    QList<int> places;
    for (int i = 0; i < ListBox1->count(); ++i)
        places.append(ListBox1->item(i)->data(PlaceRole).toInt());
    return places;
}

} // namespace cyklar
