/*
 * Embeds Qt's font chooser beside a colour swatch and a colour button, so callers get a font and a
 * colour from one dialog. The swatch and m_colour change only through setColour. chooseColour runs
 * a colour dialog through the prompter and feeds an accepted choice back into setColour.
 * selectedFont and colour are read once the dialog has closed.
 */
#include "PrintFontDialog.h"

#include "Prompter.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wirs {

PrintFontDialog::PrintFontDialog(const QFont &font, const QColor &colour, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FontDialog"_s);
    setWindowTitle(u"Czcionka wydruku"_s);
    // The chooser lives inside this dialog as a plain widget, without buttons of its own.
    m_fonts = new QFontDialog(font, this);
    m_fonts->setObjectName(u"FontChooser"_s);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Widget flags make the chooser a child in the layout instead of a window of its own.
    m_fonts->setWindowFlags(Qt::Widget);

    auto *colourCaption = new QLabel(u"Kolor:"_s, this);
    m_swatch = new QLabel(this);
    m_swatch->setObjectName(u"ColourSwatch"_s);
    m_swatch->setFixedSize(48, 20);
    m_swatch->setFrameShape(QFrame::Box);
    m_swatch->setAutoFillBackground(true);
    auto *colourButton = new QPushButton(u"Zmień kolor…"_s, this);
    colourButton->setObjectName(u"ColourButton"_s);
    connect(colourButton, &QPushButton::clicked, this, &PrintFontDialog::chooseColour);

    auto *okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"OK"_s, this);
    okButton->setObjectName(u"OkButton"_s);
    okButton->setDefault(true);
    auto *cancelButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u"Anuluj"_s, this);
    cancelButton->setObjectName(u"CancelButton"_s);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(colourCaption);
    colourRow->addWidget(m_swatch);
    colourRow->addWidget(colourButton);
    colourRow->addStretch();
    colourRow->addWidget(okButton);
    colourRow->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colourRow);
    // Called last, once the swatch exists, since setColour paints it.
    setColour(colour);
}

QFont PrintFontDialog::selectedFont() const
{
    // The chooser's current font, including any changes made while the dialog was open.
    return m_fonts->currentFont();
}

void PrintFontDialog::setCurrentFont(const QFont &font)
{
    m_fonts->setCurrentFont(font);
}

void PrintFontDialog::setColour(const QColor &colour)
{
    // An invalid colour becomes black, so colour() never returns an invalid one.
    m_colour = colour.isValid() ? colour : QColor(Qt::black);
    QPalette palette = m_swatch->palette();
    // The swatch shows the colour through its background, which autoFillBackground lets the
    // palette's Window role paint.
    palette.setColor(QPalette::Window, m_colour);
    m_swatch->setPalette(palette);
}

void PrintFontDialog::chooseColour()
{
    QColorDialog dialog(m_colour, this);
    dialog.setObjectName(u"ColourDialog"_s);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // On cancel the colour stays as it was.
    if (Prompter::instance().exec(dialog) == QDialog::Accepted)
        setColour(dialog.selectedColor());
}

} // namespace wirs
