/*
 * Edits a copy of the print settings, m_working. Header parts, margins, line spacing and one
 * optional caller-named check box are shown in controls, while the font and page orientation are
 * changed in m_working directly by the font and page-setup subdialogs. settings() lays the
 * controls' values over m_working, so a cancelled subdialog leaves its part untouched.
 * buildControls has to run before showSettings, which fills the controls it creates.
 * editPrintSettings runs the dialog through the prompter, copies an accepted result back to the
 * caller and saves it to the shared settings.
 */
#include "PrintSettingsDialog.h"

#include "PainterCanvas.h"
#include "PrintFontDialog.h"
#include "Prompter.h"
#include "SharedSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {

constexpr int MaxHeaderPart = 255;

QComboBox *headerBox(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // NoInsert keeps typed texts out of the preset list, and each part is capped at MaxHeaderPart
    // characters.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(PrintSettingsDialog::headerPresets());
    box->lineEdit()->setMaxLength(MaxHeaderPart);
    box->setMinimumContentsLength(14);
    return box;
}

QSpinBox *marginBox(QWidget *parent, const QString &name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    // QSpinBox clamps values set outside this range, so out-of-range margins from the settings
    // come back in range on OK.
    box->setRange(MinMargin, MaxMargin);
    return box;
}

QToolButton *toolButton(QWidget *parent, const QString &name, QStyle::StandardPixmap icon,
                        const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    // The icons come from the parent's style.
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(hint);
    return button;
}

int styleBits(const QFont &font)
{
    // The reverse of qtFont's style mapping: each QFont flag becomes its PrintSettings bit.
    return (font.bold() ? PrintSettings::Bold : 0) | (font.italic() ? PrintSettings::Italic : 0) |
           (font.underline() ? PrintSettings::Underline : 0) |
           (font.strikeOut() ? PrintSettings::StrikeOut : 0);
}

} // namespace

QStringList PrintSettingsDialog::headerPresets()
{
    return {u"© "_s, u"© Wirs 2024"_s, u"NRSTR"_s, u"DATA"_s};
}

PrintSettingsDialog::PrintSettingsDialog(const PrintSettings &settings, const QString &optionCaption,
                                         bool option, QWidget *parent)
    : QDialog(parent), m_working(settings)
{
    setObjectName(u"PrProp"_s);
    setWindowTitle(u"Parametry drukowania"_s);
    buildControls(optionCaption);
    showSettings(option);
    // layout() is the vertical layout buildControls sets on the dialog, so this must follow it; a
    // fixed size keeps the dialog at the size its contents ask for.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    // Centred on the primary screen's available area; without a primary screen it stays where Qt
    // places it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void PrintSettingsDialog::buildControls(const QString &optionCaption)
{
    auto *headerGrid = new QGridLayout;
    headerGrid->addWidget(new QLabel(u"Nagłówek:"_s, this), 0, 0, 1, 3);
    headerGrid->addWidget(new QLabel(u"lewy"_s, this), 1, 0);
    headerGrid->addWidget(new QLabel(u"środkowy"_s, this), 1, 1);
    headerGrid->addWidget(new QLabel(u"prawy"_s, this), 1, 2);
    m_leftBox = headerBox(this, u"ComboBox1"_s);
    m_centreBox = headerBox(this, u"ComboBox2"_s);
    m_rightBox = headerBox(this, u"ComboBox3"_s);
    headerGrid->addWidget(m_leftBox, 2, 0);
    headerGrid->addWidget(m_centreBox, 2, 1);
    headerGrid->addWidget(m_rightBox, 2, 2);

    auto *marginGrid = new QGridLayout;
    m_leftMarginBox = marginBox(this, u"SpinEdit1"_s);
    m_topMarginBox = marginBox(this, u"SpinEdit2"_s);
    marginGrid->addWidget(new QLabel(u"Lewy margines w milimetrach:"_s, this), 0, 0);
    marginGrid->addWidget(m_leftMarginBox, 0, 1);
    marginGrid->addWidget(new QLabel(u"Górny margines w milimetrach:"_s, this), 1, 0);
    marginGrid->addWidget(m_topMarginBox, 1, 1);

    auto *spacingGroup = new QGroupBox(u"Odstęp między wierszami"_s, this);
    spacingGroup->setObjectName(u"RadioGroup1"_s);
    m_normalButton = new QRadioButton(u"normalnie"_s, spacingGroup);
    m_denseButton = new QRadioButton(u"gęsto"_s, spacingGroup);
    m_sparseButton = new QRadioButton(u"rzadko"_s, spacingGroup);
    auto *spacingLayout = new QVBoxLayout(spacingGroup);
    spacingLayout->addWidget(m_normalButton);
    spacingLayout->addWidget(m_denseButton);
    spacingLayout->addWidget(m_sparseButton);

    m_optionBox = new QCheckBox(optionCaption, this);
    m_optionBox->setObjectName(u"CheckBox1"_s);
    // An empty caption hides the box, and editPrintSettings then leaves the caller's option alone.
    m_optionBox->setVisible(!optionCaption.isEmpty());

    auto *fontButton =
        toolButton(this, u"SpeedButton1"_s, QStyle::SP_FileDialogDetailedView, u"Ustawienia czcionki"_s);
    auto *printerButton =
        toolButton(this, u"SpeedButton2"_s, QStyle::SP_ComputerIcon, u"Ustawienia drukarki"_s);
    auto *okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"OK"_s, this);
    okButton->setObjectName(u"BitBtn1"_s);
    okButton->setToolTip(u"OK, zapisz to"_s);
    okButton->setDefault(true);
    auto *cancelButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u"Zaniechaj"_s, this);
    cancelButton->setObjectName(u"BitBtn2"_s);
    cancelButton->setToolTip(u"Zaniechaj"_s);
    connect(fontButton, &QToolButton::clicked, this, &PrintSettingsDialog::chooseFont);
    connect(printerButton, &QToolButton::clicked, this, &PrintSettingsDialog::setUpPrinter);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fontButton);
    buttons->addWidget(printerButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(headerGrid);
    layout->addLayout(marginGrid);
    layout->addWidget(spacingGroup);
    layout->addWidget(m_optionBox);
    layout->addLayout(buttons);
}

void PrintSettingsDialog::showSettings(bool option)
{
    const HeaderParts parts = splitHeader(m_working.header);
    m_leftBox->setEditText(parts.left);
    m_centreBox->setEditText(parts.centre);
    m_rightBox->setEditText(parts.right);
    m_leftMarginBox->setValue(m_working.leftMargin);
    m_topMarginBox->setValue(m_working.topMargin);
    switch (m_working.lineSpacing) {
    case PrintSettings::Dense:
        m_denseButton->setChecked(true);
        break;
    case PrintSettings::Sparse:
        m_sparseButton->setChecked(true);
        break;
    // Any spacing other than Dense or Sparse shows as normal, so such a value becomes Normal once
    // the dialog is accepted.
    default:
        m_normalButton->setChecked(true);
        break;
    }
    m_optionBox->setChecked(option);
}

PrintSettings PrintSettingsDialog::settings() const
{
    // Font and orientation come from m_working as the subdialogs left them; only margins, spacing
    // and header are read from the controls.
    PrintSettings result = m_working;
    result.leftMargin = m_leftMarginBox->value();
    result.topMargin = m_topMarginBox->value();
    result.lineSpacing = m_denseButton->isChecked()    ? PrintSettings::Dense
                         : m_sparseButton->isChecked() ? PrintSettings::Sparse
                                                       : PrintSettings::Normal;
    // currentText is the edited text, so typed parts are kept even though they are not in the
    // list.
    result.header =
        joinHeader({m_leftBox->currentText(), m_centreBox->currentText(), m_rightBox->currentText()});
    return result;
}

bool PrintSettingsDialog::option() const
{
    return m_optionBox->isChecked();
}

void PrintSettingsDialog::chooseFont()
{
    // The subdialog starts from the working font and colour, not from the settings the dialog
    // opened with.
    PrintFontDialog dialog(qtFont(printFont(m_working)), qtColour(m_working.fontColour), this);
    if (Prompter::instance().exec(dialog) != QDialog::Accepted)
        return;
    const QFont font = dialog.selectedFont();
    m_working.fontName = font.family();
    // pointSize is -1 for a font sized in pixels, and then the previous size is kept.
    if (font.pointSize() > 0)
        m_working.fontSize = font.pointSize();
    m_working.fontStyle = styleBits(font);
    m_working.fontColour = windowsColour(dialog.colour());
}

void PrintSettingsDialog::setUpPrinter()
{
    QPrinter printer;
    // A temporary printer carries the current orientation into the page-setup dialog. Only the
    // orientation is read back; other choices, such as the paper, are lost with the printer.
    printer.setPageOrientation(m_working.orientation == PrintSettings::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
    QPageSetupDialog dialog(&printer, this);
    dialog.setObjectName(u"PageSetupDialog"_s);
    if (Prompter::instance().exec(dialog) != QDialog::Accepted)
        return;
    m_working.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                                ? PrintSettings::Landscape
                                : PrintSettings::Portrait;
}

bool editPrintSettings(QWidget *parent, PrintSettings &settings, const QString &optionCaption, bool *option)
{
    // A null option pointer starts the box unchecked.
    PrintSettingsDialog dialog(settings, optionCaption, option && *option, parent);
    if (Prompter::instance().exec(dialog) != QDialog::Accepted)
        return false;
    settings = dialog.settings();
    QString error;
    // A failed save is reported, but the result still counts: the caller's settings are already
    // changed and true is returned.
    if (!savePrintSettings(SharedSettings(), settings, &error))
        Prompter::instance().error(parent, error);
    // The option is written back only when the caller gave a pointer and the box was shown.
    if (option && !optionCaption.isEmpty())
        *option = dialog.option();
    return true;
}

} // namespace wirs
