/*
 * Implements the dialog for one tournament's description. It shows the result file and the
 * tournament's tie-break number, and lets the user edit the description. A validator refuses any
 * text holding a character that Windows-1250 cannot encode. OK requires text that is not blank
 * once trimmed, and name() returns the edit's text untrimmed.
 */
#include "uopis.h"

#include "Cp1250.h"
#include "NameCase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace cyklar {

namespace {

// The definition file is Windows-1250: a letter it cannot hold is refused as it is typed.
class Cp1250Validator : public QValidator {
public:
    using QValidator::QValidator;
    // Returns Invalid as soon as any unmappable character is present, so the line edit rejects
    // that keystroke or paste. It never returns Intermediate, and it ignores the cursor position.
    State validate(QString &input, int &) const override
    {
        return wirs::cp1250::unmappableCharacters(input).isEmpty() ? Acceptable : Invalid;
    }
};

} // namespace

TForm3::TForm3(const QString &resultFile, int tieBreak, const QString &name, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"Form3"_s);
    setWindowTitle(u"Opis imprezy"_s);
    auto *layout = new QGridLayout(this);

    Label1 = new QLabel(resultFile, this);
    Label1->setObjectName(u"Label1"_s);
    Label2 = new QLabel(u"Kolejność do dzielenia lokat: "_s + QString::number(tieBreak), this);
    Label2->setObjectName(u"Label2"_s);
    Edit1 = new QLineEdit(name, this);
    Edit1->setObjectName(u"Edit1"_s);
    // The validator is parented to the edit, so it is destroyed along with it. It is set after the
    // initial text, so only later edits are checked.
    Edit1->setValidator(new Cp1250Validator(Edit1));
    Edit1->setMinimumWidth(320);

    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(Label2, 1, 0, 1, 2);
    layout->addWidget(new QLabel(u"Opis"_s, this), 2, 0, 1, 2);
    layout->addWidget(Edit1, 3, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u"OK"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(u"Zaniechaj"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons, 4, 0, 1, 2);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm3::BitBtn2Click);
}

QString TForm3::name() const
{
    return Edit1->text();
}

void TForm3::BitBtn1Click()
{
    // A description made only of blanks is refused and focus goes back to the edit, so the dialog
    // stays open.
    if (wirs::trimText(Edit1->text()).isEmpty()) {
        Edit1->setFocus();
        return;
    }
    accept();
}

void TForm3::BitBtn2Click()
{
    reject();
}

} // namespace cyklar
