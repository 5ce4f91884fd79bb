/*
 * Builds the player dialog and runs the register-grid commands that use it. fieldEdit and listBox
 * make controls limited to the register field widths and to fixed lists. preset and input move a
 * PlayerInput into and out of those controls, and confirm runs checkPlayerInput, focusing the
 * failing field. Each command first checks that the register has a current row or can be written.
 * It then asks through wirs::Prompter, by dialog or question, and only then writes through
 * appendNewLocalPlayer, correctCurrentPlayer or deleteRecord, showing any failure as an error.
 */
#include "PlayerDialog.h"
#include "CommandGuard.h"

#include "Cp1250.h"
#include "Cp1250Validator.h"
#include "Prompter.h"
#include "RegisterTable.h"
#include "SharedSettings.h"
#include "TextConstants.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace startel {

namespace {

constexpr char16_t NewPlayerCaption[] = u"Nowy zawodnik w bazie lokalnej";

// How many items each list shows when it drops down.
constexpr int CoefficientsVisible = 9;
constexpr int DistrictsVisible = 17;
constexpr int InfoVisible = 10;

QLineEdit *fieldEdit(QWidget *parent, const QString &objectName, wirs::Field field)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    // The register field's width caps typing, so no text longer than the field can hold can be
    // entered; the validator further limits it to Windows-1250 characters.
    edit->setMaxLength(wirs::fieldDef(int(field)).width);
    edit->setValidator(new wirs::Cp1250Validator(edit));
    return edit;
}

QComboBox *listBox(QWidget *parent, const QString &objectName, const QStringList &items, int visible)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    // A non-editable box takes only listed items, so the value read back is always one of the
    // lists or empty.
    box->setEditable(false);
    box->addItems(items);
    box->setMaxVisibleItems(visible);
    // Filling an empty combo box makes its first item current, so the choice is cleared
    // afterwards; a list with no preset then starts with nothing chosen.
    box->setCurrentIndex(-1);
    return box;
}

// Chooses the item whose text equals `text`, or nothing when none does.
void chooseItem(QComboBox *box, const QString &text)
{
    int found = -1;
    // The first match wins when items repeat. With no match, found stays -1 and any earlier choice
    // is cleared; for example, an empty text in a list without an empty item leaves nothing
    // chosen.
    for (int i = 0; i < box->count() && found < 0; ++i) {
        if (box->itemText(i) == text)
            found = i;
    }
    box->setCurrentIndex(found);
}

QString chosenItem(const QComboBox *box)
{
    // Nothing chosen reads as an empty text, whatever the box shows.
    return box->currentIndex() < 0 ? QString() : box->currentText();
}

PlayerInput inputFromRecord(const wirs::PlayerRecord &record)
{
    // Only the six described fields are copied; the identifier goes to the dialog as a label and
    // cannot be edited.
    PlayerInput input;
    input.firstName = record[wirs::Field::IMIE];
    input.surname = record[wirs::Field::NAZWISKO];
    input.coefficient = record[wirs::Field::WK];
    input.district = record[wirs::Field::OKREG];
    input.info = record[wirs::Field::INFO];
    input.club = record[wirs::Field::KLUB];
    return input;
}

bool hasCurrentRecord(const wirs::RegisterTable &table)
{
    // A negative position counts as no current row, for example in an empty register.
    return table.isOpen() && table.position() >= 0;
}

constexpr char16_t LocalRegisterName[] = u"Baza lokalna";
constexpr char16_t FederationRegisterName[] = u"Baza ZOZA";

// Said before the director types anything that could not be stored.
bool canWrite(QWidget *parent, const wirs::RegisterTable &table, const QString &name)
{
    if (!table.isOpen()) {
        wirs::Prompter::instance().error(parent, name + u" nie jest otwarta."_s);
        return false;
    }
    if (table.isReadOnly()) {
        wirs::Prompter::instance().error(parent, wirs::DatabaseError(wirs::DatabaseErrorKind::ReadOnly,
                                                                     name + u": "_s + table.displayLocation())
                                                     .userText());
        return false;
    }
    return true;
}

// The engine says why a delete failed (another program holding the register, a disk error).
bool deleteCurrent(QWidget *parent, wirs::RegisterTable &table)
{
    return wirs::runCommand(parent, [&] { table.deleteRecord(); });
}

} // namespace

PlayerDialog::PlayerDialog(const QString &caption, const QString &identifier, const QStringList &coefficients,
                           const QStringList &districts, const QStringList &info,
                           const std::optional<PlayerInput> &preset, QWidget *parent)
    : QDialog(parent)
{
    // The dialog's design name, shared by the new-player and correction uses.
    setObjectName(u"NowyLok"_s);
    setWindowTitle(caption);
    buildControls(coefficients, districts, info);
    m_identifierLabel->setText(identifier);
    // Preset runs after buildControls, because the boxes it fills must already exist.
    if (preset)
        this->preset(*preset);
}

void PlayerDialog::buildControls(const QStringList &coefficients, const QStringList &districts,
                                 const QStringList &info)
{
    m_identifierLabel = new QLabel(this);
    m_identifierLabel->setObjectName(u"Label8"_s);
    m_firstNameEdit = fieldEdit(this, u"Edit1"_s, wirs::Field::IMIE);
    m_surnameEdit = fieldEdit(this, u"Edit2"_s, wirs::Field::NAZWISKO);
    m_clubEdit = fieldEdit(this, u"Edit3"_s, wirs::Field::KLUB);
    m_clubEdit->setMinimumWidth(280);
    m_coefficientBox = listBox(this, u"ComboBox1"_s, coefficients, CoefficientsVisible);
    m_districtBox = listBox(this, u"ComboBox2"_s, districts, DistrictsVisible);
    m_infoBox = listBox(this, u"ComboBox3"_s, info, InfoVisible);

    m_okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"OK"_s, this);
    m_okButton->setObjectName(u"BitBtn1"_s);
    m_okButton->setDefault(true);
    m_cancelButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u"Zaniechaj"_s, this);
    m_cancelButton->setObjectName(u"BitBtn2"_s);
    // Cancel does not become the default when it has the focus, so Enter still goes to OK and
    // through the checks.
    m_cancelButton->setAutoDefault(false);
    // OK goes to confirm, not straight to accept, so the checks run before the dialog can close.
    connect(m_okButton, &QPushButton::clicked, this, &PlayerDialog::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    // addRow raises row after each field, so the button row lands at 7, under the last field and
    // spanning both columns.
    int row = 0;
    const auto addRow = [&](const QString &label, QWidget *field) {
        auto *caption = new QLabel(label, this);
        caption->setBuddy(field);
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    addRow(u"ID"_s, m_identifierLabel);
    addRow(u"Imię"_s, m_firstNameEdit);
    addRow(u"Nazwisko"_s, m_surnameEdit);
    addRow(u"WK"_s, m_coefficientBox);
    addRow(u"Okręg"_s, m_districtBox);
    addRow(u"Info"_s, m_infoBox);
    addRow(u"Klub"_s, m_clubEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    grid->addLayout(buttons, row, 0, 1, 2);

    // Tab walks the fields as they stand on screen, the club last before OK; the order in
    // which the controls were made would put the club right after the surname.
    QWidget *const tabOrder[] = {m_firstNameEdit, m_surnameEdit, m_coefficientBox, m_districtBox,
                                 m_infoBox,       m_clubEdit,    m_okButton,       m_cancelButton};
    // Each pair of neighbours is linked in turn, from the first name to Cancel, giving one chain.
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void PlayerDialog::preset(const PlayerInput &input)
{
    // Texts go into the edit boxes as given; the lists take an item only on an exact match
    // (chooseItem).
    m_firstNameEdit->setText(input.firstName);
    m_surnameEdit->setText(input.surname);
    m_clubEdit->setText(input.club);
    chooseItem(m_coefficientBox, input.coefficient);
    chooseItem(m_districtBox, input.district);
    chooseItem(m_infoBox, input.info);
}

PlayerInput PlayerDialog::input() const
{
    PlayerInput input;
    input.firstName = m_firstNameEdit->text();
    input.surname = m_surnameEdit->text();
    input.coefficient = chosenItem(m_coefficientBox);
    input.district = chosenItem(m_districtBox);
    input.info = chosenItem(m_infoBox);
    input.club = m_clubEdit->text();
    return input;
}

QWidget *PlayerDialog::fieldWidget(PlayerField field) const
{
    // A PlayerField without a widget here, None included, gives nullptr, which confirm reads as
    // "nothing failed".
    switch (field) {
    case PlayerField::FirstName:
        return m_firstNameEdit;
    case PlayerField::Surname:
        return m_surnameEdit;
    case PlayerField::Coefficient:
        return m_coefficientBox;
    case PlayerField::District:
        return m_districtBox;
    case PlayerField::None:
        break;
    }
    return nullptr;
}

void PlayerDialog::confirm()
{
    PlayerInput checked = input();
    const PlayerField failed = checkPlayerInput(checked);
    // The boxes are refilled from `checked` whether or not the check passes, so what the director
    // sees is what would be stored.
    m_firstNameEdit->setText(checked.firstName);
    m_surnameEdit->setText(checked.surname);
    m_clubEdit->setText(checked.club);
    // A refusal is silent: the focus shows which field is missing.
    if (QWidget *field = fieldWidget(failed)) {
        field->setFocus();
        return;
    }
    accept();
}

bool addLocalPlayerWithDialog(QWidget *parent, wirs::RegisterTable &local, int &localCounter,
                              const wirs::CodeLists &lists)
{
    wirs::Prompter &prompter = wirs::Prompter::instance();
    // The register is checked for writing before any dialog, so nothing is typed in vain.
    if (!canWrite(parent, local, wirs::text(LocalRegisterName)))
        return false;
    // The proposed identifier is one past the counter; the counter itself is left to
    // appendNewLocalPlayer, which gets it by reference.
    const QString id = localIdentifier(localCounter + 1);
    // Refused before the director types anything: there is no identifier to give.
    if (id.isEmpty()) {
        prompter.error(parent, u"Nie można dodać zawodnika: identyfikatory bazy lokalnej doszły do 99999, "
                               u"a następny nie zmieści się w pięciu cyfrach."_s);
        return false;
    }
    PlayerDialog dialog(wirs::text(NewPlayerCaption), id, lists.coefficients, lists.districts, lists.info,
                        std::nullopt, parent);
    // A cancelled dialog changes nothing and the counter keeps its value.
    if (prompter.exec(dialog) != QDialog::Accepted)
        return false;
    QString stored, error;
    if (!appendNewLocalPlayer(local, localCounter, dialog.input(), &stored, &error)) {
        prompter.error(parent, error);
        return false;
    }
    // If the stored identifier differs from the one shown, the director is told. The names come
    // from the register's current row after the append.
    if (stored != id)
        prompter.information(parent, u"Identyfikator %1 zajął tymczasem inny program; zawodnik %2 %3 "
                                     u"został zapisany pod identyfikatorem %4."_s.arg(
                                         id, local.fieldText(int(wirs::Field::IMIE)),
                                         local.fieldText(int(wirs::Field::NAZWISKO)), stored));
    return true;
}

bool correctPlayerWithDialog(QWidget *parent, wirs::RegisterTable &table, bool local,
                             const wirs::CodeLists &lists)
{
    // Without a current row the command returns quietly with no message; only then is writing
    // checked, with the name of the register concerned.
    if (!hasCurrentRecord(table) ||
        !canWrite(parent, table, local ? wirs::text(LocalRegisterName) : wirs::text(FederationRegisterName)))
        return false;
    // The record is read before the dialog opens; it gives both the caption and the preset.
    const wirs::PlayerRecord record = table.currentRecord();
    // A federation member keeps to the federation's titles and districts; foreign titles and
    // country codes are for the local register.
    const QStringList coefficients =
        local ? lists.coefficients : lists.coefficients.mid(0, lists.coefficientCount);
    const QStringList districts = local ? lists.districts : lists.districts.mid(0, lists.districtCount);
    // The caption is the first name and surname joined by one space; the label shows the record's
    // ID.
    PlayerDialog dialog(record[wirs::Field::IMIE] + u' ' + record[wirs::Field::NAZWISKO],
                        record[wirs::Field::ID], coefficients, districts, lists.info, inputFromRecord(record),
                        parent);
    wirs::Prompter &prompter = wirs::Prompter::instance();
    if (prompter.exec(dialog) != QDialog::Accepted)
        return false;
    QString error;
    // A failed correction is reported and the function returns false, as for the other commands.
    if (!correctCurrentPlayer(table, dialog.input(), true, &error)) {
        prompter.error(parent, error);
        return false;
    }
    return true;
}

bool deleteLocalPlayerWithQuestion(QWidget *parent, wirs::RegisterTable &local)
{
    if (!hasCurrentRecord(local) || !canWrite(parent, local, wirs::text(LocalRegisterName)))
        return false;
    // The question names the current row's first name and surname, so the director sees whom they
    // are deleting.
    const QString question = u"Czy na pewno usuwasz "_s + local.fieldText(int(wirs::Field::IMIE)) + u' ' +
                             local.fieldText(int(wirs::Field::NAZWISKO));
    if (!wirs::Prompter::instance().askYesNo(parent, question))
        return false;
    return deleteCurrent(parent, local);
}

bool deleteRecordWithQuestion(QWidget *parent, wirs::RegisterTable &table)
{
    // hasCurrentRecord already requires an open register, so only read-only access is checked
    // next; its message gives the location but no register name.
    if (!hasCurrentRecord(table))
        return false;
    if (table.isReadOnly()) {
        wirs::Prompter::instance().error(
            parent,
            wirs::DatabaseError(wirs::DatabaseErrorKind::ReadOnly, table.displayLocation()).userText());
        return false;
    }
    // The grid's own question, in the programs' language.
    const wirs::PromptButton answer = wirs::Prompter::instance().message(
        parent, wirs::PromptIcon::Question, QString(), u"Usunąć rekord?"_s, wirs::PromptButtons::OkCancel);
    // Any answer but Ok, closing the box included, leaves the row in place.
    if (answer != wirs::PromptButton::Ok)
        return false;
    return deleteCurrent(parent, table);
}

} // namespace startel
