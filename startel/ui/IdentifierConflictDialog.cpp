/*
 * Shows a start-list row and the local register's record in two rows of seven boxes, column by
 * column, and offers three exclusive answers. The columns pair through ListCells and
 * RegisterFields. Each radio button's id in the group is a ConflictChoice value, so choice() can
 * cast the checked id straight back. confirm accepts only once choice() has a value.
 * askConflictChoice builds the dialog, fills it with showPlayers, runs it through the prompter and
 * then reads choice().
 */
#include "IdentifierConflictDialog.h"

#include "Prompter.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace startel {

namespace {

// The start-list cells in the order of the boxes: identifier first, then cells 1 to 6.
constexpr std::array<int, IdentifierConflictDialog::BoxesPerRow> ListCells = {ID,  Imie, Nazwisko, WK,
                                                                              Okr, Info, Klub};
// Same order as ListCells, so column i of both rows shows the same datum; for example, column 0
// holds the start list's ID cell above the register's ID field.
constexpr std::array<wirs::Field, IdentifierConflictDialog::BoxesPerRow> RegisterFields = {
    wirs::Field::ID,    wirs::Field::IMIE, wirs::Field::NAZWISKO, wirs::Field::WK,
    wirs::Field::OKREG, wirs::Field::INFO, wirs::Field::KLUB};
// Relative widths of the boxes: names and the club get the room, codes little.
constexpr std::array<int, IdentifierConflictDialog::BoxesPerRow> BoxStretch = {2, 4, 5, 2, 2, 1, 5};

} // namespace

IdentifierConflictDialog::IdentifierConflictDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"Form4"_s);
    setWindowTitle(u"Konflikt identyfikatorów"_s);
    // No close box: the director has to say which description is right.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildControls();
    // The size is settled before centring, because rect() must already have its final size for the
    // dialog's centre to land on the screen's centre; without a primary screen the dialog stays
    // where Qt puts it.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void IdentifierConflictDialog::buildControls()
{
    auto *heading = new QLabel(u"Te dwie rózne osoby mają identyczne identyfikatory:"_s, this);
    heading->setObjectName(u"Label1"_s);

    auto *boxes = new QGridLayout;
    const auto addRow = [&](int gridRow, const QString &labelName, const QString &caption,
                            std::array<QLineEdit *, BoxesPerRow> &row, int firstEdit) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(labelName);
        boxes->addWidget(label, gridRow, 0);
        for (int i = 0; i < BoxesPerRow; ++i) {
            row[i] = new QLineEdit(this);
            // The list row starts at 1 and the register row at 1 + 7 = 8, giving the names
            // Edit1..Edit7 and Edit8..Edit14.
            row[i]->setObjectName(u"Edit"_s + QString::number(firstEdit + i));
            boxes->addWidget(row[i], gridRow, i + 1);
        }
        label->setBuddy(row[0]);
    };
    addRow(0, u"Label2"_s, u"Lista startowa"_s, m_listBoxes, 1);
    addRow(1, u"Label3"_s, u"Baza lokalna"_s, m_registerBoxes, 1 + BoxesPerRow);
    // Column 0 holds the row captions, so box i sits in column i + 1; for example, the surname box
    // in column 3 gets stretch 5.
    for (int i = 0; i < BoxesPerRow; ++i)
        boxes->setColumnStretch(i + 1, BoxStretch[i]);

    m_choices = new QButtonGroup(this);
    // With an exclusive group, at most one answer is checked, so checkedId names a single choice.
    m_choices->setExclusive(true);
    const QString texts[] = {
        u"Ta sama osoba, opis w liście startowej jest OK, zmień rekord w bazie"_s,
        u"Ta sama osoba, opis z bazy jest OK, zmień zawodnika na liście"_s,
        u"Różne osoby, utwórz w bazie nowy rekord (z nowym identyfikatorem)"_s,
    };
    const ConflictChoice choices[] = {ConflictChoice::ListIsRight, ConflictChoice::RegisterIsRight,
                                      ConflictChoice::DifferentPlayers};
    auto *choiceLayout = new QVBoxLayout;
    // texts and choices pair by index, so RadioButton1..3 follow the order of ConflictChoice
    // listed in the choices array.
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(texts[i], this);
        button->setObjectName(u"RadioButton"_s + QString::number(i + 1));
        // The button's id is the enum value itself; choice() depends on this to turn checkedId
        // back into a ConflictChoice.
        m_choices->addButton(button, static_cast<int>(choices[i]));
        choiceLayout->addWidget(button);
    }

    m_okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"OK"_s, this);
    m_okButton->setObjectName(u"BitBtn1"_s);
    // As the default button, Enter goes through confirm too, so it also needs a choice.
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &IdentifierConflictDialog::confirm);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(boxes);
    layout->addLayout(choiceLayout);
    layout->addLayout(buttons);
}

void IdentifierConflictDialog::showPlayers(const PlayerRow &row, const wirs::PlayerRecord &local)
{
    for (int i = 0; i < BoxesPerRow; ++i) {
        // ListCells maps box i to its start-list cell; the register box takes the matching field
        // from RegisterFields.
        m_listBoxes[i]->setText(row[ListCells[i]]);
        m_registerBoxes[i]->setText(local[RegisterFields[i]]);
        // Long texts are shown from their start rather than scrolled to the end, so names are read
        // from the first letter.
        m_listBoxes[i]->setCursorPosition(0);
        m_registerBoxes[i]->setCursorPosition(0);
    }
}

std::optional<ConflictChoice> IdentifierConflictDialog::choice() const
{
    const int id = m_choices->checkedId();
    // checkedId is -1 while no button is checked, which becomes "no choice".
    if (id < 0)
        return std::nullopt;
    return static_cast<ConflictChoice>(id);
}

void IdentifierConflictDialog::reject() {}

void IdentifierConflictDialog::confirm()
{
    // Without a choice, OK does nothing and the dialog stays open.
    if (choice())
        accept();
}

ConflictChoice askConflictChoice(QWidget *parent, const PlayerRow &row, const wirs::PlayerRecord &local)
{
    IdentifierConflictDialog dialog(parent);
    dialog.showPlayers(row, local);
    // The result of exec is not used; the answer is read from the dialog's checked button.
    wirs::Prompter::instance().exec(dialog);
    return dialog.choice().value_or(ConflictChoice::RegisterIsRight);
}

} // namespace startel
