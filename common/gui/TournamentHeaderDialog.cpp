#include "TournamentHeaderDialog.h"

#include "ProcessFormats.h"
#include "Prompter.h"
#include "SharedSettings.h"
#include "TextConstants.h"
#include "NameCase.h"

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

QLineEdit *lineEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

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
    resize(564, 251);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TournamentHeaderDialog::buildControls()
{
    Edit1 = lineEdit(this, u"Edit1"_s);
    Edit2 = lineEdit(this, u"Edit2"_s);
    Edit3 = lineEdit(this, u"Edit3"_s);
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(dateFormatForQt());
    Edit4 = lineEdit(this, u"Edit4"_s);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems(headerDistricts());
    ComboBox1->setCurrentIndex(-1);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(u"ComboBox2"_s);
    ComboBox2->addItems(
        {u"Międzynarodowa (M)"_s, u"Ogólnopolska (O)"_s, u"Regionalna (R)"_s, u"Klubowa (K)"_s});
    ComboBox2->setCurrentIndex(-1);
    Edit6 = lineEdit(this, u"Edit6"_s);
    Edit7 = lineEdit(this, u"Edit7"_s);
    Edit8 = lineEdit(this, u"Edit8"_s);
    Edit9 = lineEdit(this, u"Edit9"_s);
    Edit9->setText(u"http://"_s);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"OK"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u"Anuluj"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TournamentHeaderDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TournamentHeaderDialog::BitBtn2Click);

    auto *grid = new QGridLayout(this);
    const auto row = [&](int r, int column, const QString &label, QWidget *field, int span = 1) {
        auto *caption = new QLabel(label, this);
        caption->setBuddy(field);
        grid->addWidget(caption, r, column);
        grid->addWidget(field, r, column + 1, 1, span);
    };
    row(0, 0, u"ID turnieju"_s, Edit1);
    row(0, 2, u"Data"_s, DateTimePicker1);
    row(1, 0, u"Nazwa turnieju"_s, Edit2, 3);
    row(2, 0, u"Podtytuł (opcjonalnie)"_s, Edit3, 3);
    row(3, 0, u"Miejscowość (opcjonalnie)"_s, Edit4);
    row(3, 2, u"Okręg"_s, ComboBox1);
    row(4, 0, u"Typ imprezy"_s, ComboBox2);
    row(5, 0, u"Sędzia:      Imię"_s, Edit6);
    row(5, 2, u"Nazwisko"_s, Edit7);
    row(6, 0, u"ID"_s, Edit8);
    row(7, 0, u"Adres strony turnieju"_s, Edit9, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 8, 0, 1, 4);
}

TournamentHeader TournamentHeaderDialog::header() const
{
    TournamentHeader h;
    h.id = Edit1->text();
    h.name = Edit2->text();
    h.subtitle = Edit3->text();
    h.date = DateTimePicker1->date();
    h.place = Edit4->text();
    h.district = ComboBox1->currentIndex() < 0 ? QString() : ComboBox1->currentText();
    const int type = ComboBox2->currentIndex();
    h.eventType = type < 0 ? QChar() : QChar(EventTypeLetters[type]);
    h.directorFirstName = Edit6->text();
    h.directorSurname = Edit7->text();
    h.directorId = Edit8->text();
    h.web = Edit9->text();
    return h;
}

void TournamentHeaderDialog::setHeader(const TournamentHeader &h)
{
    Edit1->setText(h.id);
    Edit2->setText(h.name);
    Edit3->setText(h.subtitle);
    if (h.date.isValid())
        DateTimePicker1->setDate(h.date);
    Edit4->setText(h.place);
    ComboBox1->setCurrentIndex(h.district.isEmpty() ? -1 : ComboBox1->findText(h.district));
    const qsizetype type = h.eventType.isNull() ? -1 : QStringView(EventTypeLetters).indexOf(h.eventType);
    ComboBox2->setCurrentIndex(static_cast<int>(type));
    Edit6->setText(h.directorFirstName);
    Edit7->setText(h.directorSurname);
    Edit8->setText(h.directorId);
    Edit9->setText(h.web);
}

void TournamentHeaderDialog::clearHeader()
{
    for (QLineEdit *edit : {Edit1, Edit2, Edit3, Edit4, Edit6, Edit7, Edit8, Edit9})
        edit->clear();
}

void TournamentHeaderDialog::BitBtn1Click()
{
    // The first field that fails takes the focus; the dialog stays open without a word.
    const auto blank = [](const QLineEdit *edit) { return trimText(edit->text()).isEmpty(); };
    QWidget *failed = nullptr;
    if (blank(Edit1))
        failed = Edit1;
    else if (blank(Edit2))
        failed = Edit2;
    else if (ComboBox1->currentIndex() < 0)
        failed = ComboBox1;
    else if (ComboBox2->currentIndex() < 0)
        failed = ComboBox2;
    else if (blank(Edit6))
        failed = Edit6;
    else if (blank(Edit7))
        failed = Edit7;
    else if (!isDirectorId(Edit8->text()))
        failed = Edit8;
    if (failed) {
        failed->setFocus();
        return;
    }
    accept();
}

void TournamentHeaderDialog::BitBtn2Click()
{
    reject();
}

TournamentHeaderDialog::Confirmation TournamentHeaderDialog::confirmForSave(SharedSettings &settings)
{
    TournamentHeader h = header();
    fillDirectorFromSettings(h, settings);
    Edit6->setText(h.directorFirstName);
    Edit7->setText(h.directorSurname);
    Edit8->setText(h.directorId);
    Edit9->setText(h.web);
    if (Prompter::instance().exec(*this) != QDialog::Accepted)
        return Confirmation::Cancelled;
    return storeDirectorInSettings(header(), settings) ? Confirmation::Confirmed
                                                       : Confirmation::SettingsNotWritten;
}

} // namespace wirs
