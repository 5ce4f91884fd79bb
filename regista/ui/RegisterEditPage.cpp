/*
 * Builds the "Dodaj / Zmień" page: one control per field from the Controls table, a fixed-choice
 * combo box for coded fields and a line edit limited to the field's width and CP1250 characters
 * for the rest, plus a navigator and a "new record" button. Table signals call showRecord, which
 * copies the current record or edit buffer into the controls; what the user types or picks flows
 * back through fieldEdited, which puts the table into editing and sets the field inside runCommand
 * so the table's errors reach the user. followWritability, run at construction and on each open,
 * switches the controls between editable and read-only.
 */
#include "RegisterEditPage.h"
#include "CommandGuard.h"

#include "Cp1250.h"
#include "Cp1250Validator.h"
#include "Prompter.h"
#include "RegisterNavigator.h"
#include "RegisterTable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

// One row of the page: the field it edits, its caption with "&" marking the shortcut letter, and
// the control's object name.
struct FieldControl {
    wirs::Field field;
    const char16_t *caption;
    const char16_t *objectName;
};

// In the order the page shows them.
constexpr FieldControl Controls[] = {
    {wirs::Field::ID, u"I&dentyfikator", u"dbeID"},
    {wirs::Field::IMIE, u"&Imię", u"dbeImie"},
    {wirs::Field::NAZWISKO, u"&Nazwisko", u"dbeNazwisko"},
    {wirs::Field::WK, u"&WK", u"dbeWK"},
    {wirs::Field::OKREG, u"&Okr", u"dbeOkreg"},
    {wirs::Field::INFO, u"In&f", u"dbeInfo"},
    {wirs::Field::ZNIZKA, u"Zniżka", u"dbeZnizka"},
    {wirs::Field::SKLADKA, u"Składka", u"dbeSkladka"},
    {wirs::Field::KLUB, u"&Klub", u"dbeKlub"},
};

// The flag fields offer an empty first item and "T", so choosing the empty one clears the flag.
QStringList choicesOf(wirs::Field field, const wirs::CodeLists &lists)
{
    switch (field) {
    case wirs::Field::WK:
        return lists.coefficients;
    case wirs::Field::OKREG:
        return lists.districts;
    case wirs::Field::INFO:
        return lists.info;
    case wirs::Field::ZNIZKA:
    case wirs::Field::SKLADKA:
        return {QString(), u"T"_s};
    default:
        return {};
    }
}

// Must name the same fields that choicesOf gives choices for; a field listed here but not there
// would get a combo box with no items.
bool isList(wirs::Field field)
{
    return field == wirs::Field::WK || field == wirs::Field::OKREG || field == wirs::Field::INFO ||
           field == wirs::Field::ZNIZKA || field == wirs::Field::SKLADKA;
}

} // namespace

RegisterEditPage::RegisterEditPage(wirs::RegisterTable &table, const wirs::CodeLists &lists, QWidget *parent)
    : QWidget(parent), m_table(table)
{
    setObjectName(u"TabSheet2"_s);
    buildControls(lists);
    // Moving to another record and a change of the record both redraw the controls.
    for (auto signal : {&wirs::RegisterTable::currentChanged, &wirs::RegisterTable::recordChanged}) {
        connect(&m_table, signal, this, &RegisterEditPage::showRecord);
    }
    connect(&m_table, &wirs::RegisterTable::stateChanged, this, &RegisterEditPage::showRecord);
    connect(&m_table, &wirs::RegisterTable::viewReset, this, &RegisterEditPage::showRecord);
    connect(&m_table, &wirs::RegisterTable::posted, this, &RegisterEditPage::showRecord);
    connect(&m_table, &wirs::RegisterTable::appended, this, &RegisterEditPage::showRecord);
    // Writability is known only once the table is open, so it is checked again on each open.
    connect(&m_table, &wirs::RegisterTable::opened, this, &RegisterEditPage::followWritability);
    followWritability();
}

// A register that cannot be written is shown as it is, not offered for typing that would only
// be refused keystroke by keystroke.
void RegisterEditPage::followWritability()
{
    const bool readOnly = m_table.isReadOnly();
    // Line edits stay enabled but read-only, so their text can still be selected; a non-editable
    // combo box has no read-only mode and is disabled instead.
    for (QWidget *control : m_controls) {
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setReadOnly(readOnly);
        else
            control->setEnabled(!readOnly);
    }
    m_newButton->setEnabled(!readOnly);
}

void RegisterEditPage::buildControls(const wirs::CodeLists &lists)
{
    auto *form = new QFormLayout;
    for (const FieldControl &c : Controls) {
        // The field's value indexes m_controls and the field definitions; a field absent from
        // Controls keeps a null slot, which showRecord's casts skip.
        const int position = static_cast<int>(c.field);
        QWidget *control = nullptr;
        if (isList(c.field)) {
            auto *box = new QComboBox(this);
            box->setEditable(false);
            box->addItems(choicesOf(c.field, lists));
            // At least ten items show before the list scrolls; a list of 25 codes shows all 25 at
            // once.
            box->setMaxVisibleItems(std::max(10, static_cast<int>(box->count())));
            // `activated` comes only from the user's choice, not from showRecord's
            // setCurrentIndex, so showing a record never starts editing it.
            connect(box, &QComboBox::activated, this,
                    [this, box, field = c.field] { fieldEdited(field, box->currentText()); });
            control = box;
        } else {
            auto *edit = new QLineEdit(this);
            edit->setMaxLength(wirs::fieldDef(position).width);
            edit->setValidator(new wirs::Cp1250Validator(edit));
            // `textEdited` likewise ignores setText, so only typing reaches fieldEdited.
            connect(edit, &QLineEdit::textEdited, this,
                    [this, field = c.field](const QString &text) { fieldEdited(field, text); });
            control = edit;
        }
        control->setObjectName(QString::fromUtf16(c.objectName));
        auto *label = new QLabel(QString::fromUtf16(c.caption), this);
        label->setBuddy(control);
        form->addRow(label, control);
        m_controls[position] = control;
    }

    m_navigator = new RegisterNavigator(m_table, RegisterNavigator::Buttons::fromInt(0x3ff), this);
    m_navigator->setObjectName(u"DBNavigator1"_s);
    // The navigator's insert button asks for a new record through the same signal as the button
    // below.
    connect(m_navigator, &RegisterNavigator::insertRequested, this, &RegisterEditPage::newRecordRequested);

    m_newButton = new QPushButton(u"&Utwórz nowy"_s, this);
    m_newButton->setObjectName(u"bbNew"_s);
    connect(m_newButton, &QPushButton::clicked, this, &RegisterEditPage::newRecordRequested);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_navigator);
    layout->addLayout(form);
    layout->addWidget(m_newButton, 0, Qt::AlignLeft);
    layout->addStretch();
}

QWidget *RegisterEditPage::fieldControl(wirs::Field field) const
{
    return m_controls[static_cast<int>(field)];
}

void RegisterEditPage::startEditing()
{
    if (!m_table.isOpen())
        return;
    // Errors are shown over the top-level window; a closed table ignores the request.
    wirs::runCommand(window(), [&] { m_table.edit(); });
}

void RegisterEditPage::showRecord()
{
    // A nested call made while the controls are being filled returns at once.
    if (m_showing)
        return;
    m_showing = true;
    const bool editing = m_table.state() == wirs::RegisterTable::State::Edit ||
                         m_table.state() == wirs::RegisterTable::State::Insert;
    // In Browse state a negative position means no current row and the controls show an empty
    // record; in Edit or Insert the buffer is shown even then, as for a new record in an empty
    // view.
    const bool hasRecord = m_table.isOpen() && (editing || m_table.position() >= 0);
    const wirs::PlayerRecord record = hasRecord ? m_table.currentRecord() : wirs::PlayerRecord{};
    for (int field = 0; field < wirs::FieldCount; ++field) {
        if (auto *box = qobject_cast<QComboBox *>(m_controls[field]))
            box->setCurrentIndex(box->findText(record[field]));
        else if (auto *edit = qobject_cast<QLineEdit *>(m_controls[field]);
                 edit && edit->text() != record[field])
            edit->setText(record[field]);
    }
    m_showing = false;
}

void RegisterEditPage::fieldEdited(wirs::Field field, const QString &text)
{
    if (!m_table.isOpen())
        return;
    wirs::runCommand(window(), [&] {
        // edit() comes first so the field is written into an edit buffer, a new record when the
        // view is empty.
        m_table.edit();
        m_table.setFieldText(static_cast<int>(field), text);
        // Editing an empty view starts a new record, which the controls showed blank over
        // what had just been typed.
        showRecord();
    });
}

} // namespace regista
