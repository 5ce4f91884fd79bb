/*
 * Shows one tournament's result file and tie-break position as fixed labels and lets the user edit
 * its name. OK accepts only a name that is not blank after trimming. name() then returns the text
 * as it stands in the edit, untrimmed.
 */
#include "TournamentNamesDialog.h"

#include "Cp1250.h"
#include "Cp1250Validator.h"
#include "NameCase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace cyklar {

TournamentNamesDialog::TournamentNamesDialog(const QString &resultFile, int tieBreak, const QString &name,
                                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"Form3"_s);
    setWindowTitle(u"Opis imprezy"_s);
    auto *layout = new QGridLayout(this);

    auto *resultFileLabel = new QLabel(resultFile, this);
    resultFileLabel->setObjectName(u"Label1"_s);
    // The tie-break position is shown here but cannot be edited.
    auto *tieBreakLabel = new QLabel(u"Kolejność do dzielenia lokat: "_s + QString::number(tieBreak), this);
    tieBreakLabel->setObjectName(u"Label2"_s);
    m_nameEdit = new QLineEdit(name, this);
    m_nameEdit->setObjectName(u"Edit1"_s);
    // The validator is parented to the edit, which deletes it.
    m_nameEdit->setValidator(new wirs::Cp1250Validator(m_nameEdit));
    m_nameEdit->setMinimumWidth(320);

    layout->addWidget(resultFileLabel, 0, 0, 1, 2);
    layout->addWidget(tieBreakLabel, 1, 0, 1, 2);
    layout->addWidget(new QLabel(u"Opis"_s, this), 2, 0, 1, 2);
    layout->addWidget(m_nameEdit, 3, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    auto *okButton = new QPushButton(u"OK"_s, this);
    okButton->setObjectName(u"BitBtn1"_s);
    okButton->setDefault(true);
    auto *cancelButton = new QPushButton(u"Zaniechaj"_s, this);
    cancelButton->setObjectName(u"BitBtn2"_s);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons, 4, 0, 1, 2);

    connect(okButton, &QPushButton::clicked, this, &TournamentNamesDialog::acceptNonEmptyName);
    connect(cancelButton, &QPushButton::clicked, this, &TournamentNamesDialog::reject);
}

QString TournamentNamesDialog::name() const
{
    return m_nameEdit->text();
}

// A name that wirs::trimText reduces to nothing keeps the dialog open with focus on the edit; any
// other name closes the dialog as accepted.
void TournamentNamesDialog::acceptNonEmptyName()
{
    if (wirs::trimText(m_nameEdit->text()).isEmpty()) {
        m_nameEdit->setFocus();
        return;
    }
    accept();
}

} // namespace cyklar
