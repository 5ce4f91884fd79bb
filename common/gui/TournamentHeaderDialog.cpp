/*
 * Lets the user type a tournament's header and reads it back. buildControls makes the fields, each
 * text field refusing what Windows-1250 cannot hold, and lays them out in a grid. setHeader fills
 * the fields and header() reads them into a TournamentHeader, so the fields carry the header
 * between calls. OK runs confirm, which accepts only when every required field passes.
 * confirmForSave fills the director and web fields through the settings, shows the dialog through
 * Prompter, and stores the director back only on acceptance.
 */
#include "TournamentHeaderDialog.h"
#include "Clock.h"

#include "Cp1250Validator.h"
#include "NameCase.h"
#include "Prompter.h"
#include "SharedSettings.h"
#include "TextConstants.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {

// Every text of the header goes into Windows-1250 files; what they cannot hold is refused as
// it is typed.
QLineEdit *lineEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setValidator(new Cp1250Validator(edit));
    return edit;
}

// True only for exactly five ASCII digits once trimmed: " 01234 " passes, while "1234" and "12a45"
// fail.
bool isDirectorId(const QString &text)
{
    const QString id = trimText(text);
    if (id.size() != 5)
        return false;
    for (const QChar c : id) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

TournamentHeaderDialog::TournamentHeaderDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"Form3"_s);
    setWindowTitle(u"Nagłowek turnieju"_s);
    // No close box: the dialog is left by its two buttons (or Esc).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildControls();
    // The size is set before centring because rect().center() depends on it; with no primary
    // screen the dialog stays where Qt places it.
    resize(564, 251);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TournamentHeaderDialog::buildControls()
{
    m_idEdit = lineEdit(this, u"Edit1"_s);
    m_nameEdit = lineEdit(this, u"Edit2"_s);
    m_subtitleEdit = lineEdit(this, u"Edit3"_s);
    // The date starts at today(); setHeader replaces it only with a valid date, so an invalid
    // header date leaves the shown date in place.
    m_dateEdit = new QDateEdit(today(), this);
    m_dateEdit->setObjectName(u"DateTimePicker1"_s);
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDisplayFormat(text(HeaderDateFormat));
    m_placeEdit = lineEdit(this, u"Edit4"_s);
    m_districtBox = new QComboBox(this);
    m_districtBox->setObjectName(u"ComboBox1"_s);
    m_districtBox->addItems(headerDistricts());
    // With no selection, header() gives an empty district and confirm refuses the dialog until one
    // is chosen.
    m_districtBox->setCurrentIndex(-1);
    m_eventTypeBox = new QComboBox(this);
    m_eventTypeBox->setObjectName(u"ComboBox2"_s);
    // The item order must match EventTypeLetters: header() turns selection i into the letter
    // EventTypeLetters[i], and setHeader maps a letter back by its position there.
    m_eventTypeBox->addItems(
        {u"Międzynarodowa (M)"_s, u"Ogólnopolska (O)"_s, u"Regionalna (R)"_s, u"Klubowa (K)"_s});
    m_eventTypeBox->setCurrentIndex(-1);
    m_directorFirstNameEdit = lineEdit(this, u"Edit6"_s);
    m_directorSurnameEdit = lineEdit(this, u"Edit7"_s);
    m_directorIdEdit = lineEdit(this, u"Edit8"_s);
    m_webEdit = lineEdit(this, u"Edit9"_s);
    // clearHeader empties this prefix along with the other text fields.
    m_webEdit->setText(u"http://"_s);

    m_okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"OK"_s, this);
    m_okButton->setObjectName(u"BitBtn1"_s);
    // Enter runs confirm; Cancel is kept from becoming default when focused, so Enter never
    // cancels.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u"Anuluj"_s, this);
    m_cancelButton->setObjectName(u"BitBtn2"_s);
    m_cancelButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, &TournamentHeaderDialog::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    // Puts the caption at `column` and the field in the next column, spanning `span` columns; the
    // buddy lets the caption's mnemonic focus the field.
    const auto row = [&](int r, int column, const QString &label, QWidget *field, int span = 1) {
        auto *caption = new QLabel(label, this);
        caption->setBuddy(field);
        grid->addWidget(caption, r, column);
        grid->addWidget(field, r, column + 1, 1, span);
    };
    row(0, 0, u"ID turnieju"_s, m_idEdit);
    row(0, 2, u"Data"_s, m_dateEdit);
    row(1, 0, u"Nazwa turnieju"_s, m_nameEdit, 3);
    row(2, 0, u"Podtytuł (opcjonalnie)"_s, m_subtitleEdit, 3);
    row(3, 0, u"Miejscowość (opcjonalnie)"_s, m_placeEdit);
    row(3, 2, u"Okręg"_s, m_districtBox);
    row(4, 0, u"Typ imprezy"_s, m_eventTypeBox);
    row(5, 0, u"Sędzia:      Imię"_s, m_directorFirstNameEdit);
    row(5, 2, u"Nazwisko"_s, m_directorSurnameEdit);
    row(6, 0, u"ID"_s, m_directorIdEdit);
    row(7, 0, u"Adres strony turnieju"_s, m_webEdit, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    // The button row spans all four grid columns, pushed right by the stretch.
    grid->addLayout(buttons, 8, 0, 1, 4);
}

TournamentHeader TournamentHeaderDialog::header() const
{
    TournamentHeader h;
    h.id = m_idEdit->text();
    h.name = m_nameEdit->text();
    h.subtitle = m_subtitleEdit->text();
    h.date = m_dateEdit->date();
    h.place = m_placeEdit->text();
    h.district = m_districtBox->currentIndex() < 0 ? QString() : m_districtBox->currentText();
    const int type = m_eventTypeBox->currentIndex();
    // A selection of -1 gives a null QChar, so the header carries no event type.
    h.eventType = type < 0 ? QChar() : QChar(EventTypeLetters[type]);
    h.directorFirstName = m_directorFirstNameEdit->text();
    h.directorSurname = m_directorSurnameEdit->text();
    h.directorId = m_directorIdEdit->text();
    h.web = m_webEdit->text();
    return h;
}

void TournamentHeaderDialog::setHeader(const TournamentHeader &h)
{
    m_idEdit->setText(h.id);
    m_nameEdit->setText(h.name);
    m_subtitleEdit->setText(h.subtitle);
    if (h.date.isValid())
        m_dateEdit->setDate(h.date);
    m_placeEdit->setText(h.place);
    // findText gives -1 for a district not in the list, which leaves the list without a selection.
    m_districtBox->setCurrentIndex(h.district.isEmpty() ? -1 : m_districtBox->findText(h.district));
    // A letter missing from EventTypeLetters also gives -1 and no selection.
    const qsizetype type = h.eventType.isNull() ? -1 : QStringView(EventTypeLetters).indexOf(h.eventType);
    m_eventTypeBox->setCurrentIndex(static_cast<int>(type));
    m_directorFirstNameEdit->setText(h.directorFirstName);
    m_directorSurnameEdit->setText(h.directorSurname);
    m_directorIdEdit->setText(h.directorId);
    m_webEdit->setText(h.web);
}

void TournamentHeaderDialog::clearHeader()
{
    // Only text fields are emptied; the date and both lists keep their current values.
    for (QLineEdit *edit : {m_idEdit, m_nameEdit, m_subtitleEdit, m_placeEdit, m_directorFirstNameEdit,
                            m_directorSurnameEdit, m_directorIdEdit, m_webEdit})
        edit->clear();
}

void TournamentHeaderDialog::confirm()
{
    // The first field that fails takes the focus; the dialog stays open without a word.
    const auto blank = [](const QLineEdit *edit) { return trimText(edit->text()).isEmpty(); };
    QWidget *failed = nullptr;
    // The checks run in the order of the layout, so the topmost failing field gets the focus;
    // subtitle, place, date and web are never checked.
    if (blank(m_idEdit))
        failed = m_idEdit;
    else if (blank(m_nameEdit))
        failed = m_nameEdit;
    else if (m_districtBox->currentIndex() < 0)
        failed = m_districtBox;
    else if (m_eventTypeBox->currentIndex() < 0)
        failed = m_eventTypeBox;
    else if (blank(m_directorFirstNameEdit))
        failed = m_directorFirstNameEdit;
    else if (blank(m_directorSurnameEdit))
        failed = m_directorSurnameEdit;
    else if (!isDirectorId(m_directorIdEdit->text()))
        failed = m_directorIdEdit;
    if (failed) {
        failed->setFocus();
        return;
    }
    accept();
}

TournamentHeaderDialog::Confirmation TournamentHeaderDialog::confirmForSave(SharedSettings &settings)
{
    // The header is read before filling so fillDirectorFromSettings sees what was typed; only the
    // director and web fields are written back, so the other fields keep their text.
    TournamentHeader h = header();
    fillDirectorFromSettings(h, settings);
    m_directorFirstNameEdit->setText(h.directorFirstName);
    m_directorSurnameEdit->setText(h.directorSurname);
    m_directorIdEdit->setText(h.directorId);
    m_webEdit->setText(h.web);
    // On cancel the settings are left untouched and whatever was typed stays in the fields.
    if (Prompter::instance().exec(*this) != QDialog::Accepted)
        return Confirmation::Cancelled;
    // header() is read again after the dialog so that the user's final edits are what gets stored.
    return storeDirectorInSettings(header(), settings) ? Confirmation::Confirmed
                                                       : Confirmation::SettingsNotWritten;
}

} // namespace wirs
