#pragma once

#include "PrintSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace wirs {

// "Parametry drukowania": the header parts, margins, line spacing, font and orientation, and one
// check box for an option of the calling program. Edits a copy; the caller takes settings()
// when the dialog was confirmed.
class PrintSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // No option check box when the caption is empty.
    PrintSettingsDialog(const PrintSettings &settings, const QString &optionCaption, bool option,
                        QWidget *parent = nullptr);

    // The stored settings as the controls and the font and printer dialogs have made them.
    PrintSettings settings() const;
    bool option() const;

    // The texts the header boxes offer besides what the user types.
    static QStringList headerPresets();

private Q_SLOTS:
    void chooseFont();
    void setUpPrinter();

private:
    void buildControls(const QString &optionCaption);
    void showSettings(bool option);

    PrintSettings m_working;
    QComboBox *m_leftBox = nullptr;
    QComboBox *m_centreBox = nullptr;
    QComboBox *m_rightBox = nullptr;
    QSpinBox *m_leftMarginBox = nullptr;
    QSpinBox *m_topMarginBox = nullptr;
    QRadioButton *m_normalButton = nullptr;
    QRadioButton *m_denseButton = nullptr;
    QRadioButton *m_sparseButton = nullptr;
    QCheckBox *m_optionBox = nullptr;
};

// Shows the dialog over the settings. On confirmation the settings are replaced and saved to the
// shared settings file at once (a failed write is reported), and *option takes the box's state
// when a caption was given. Returns whether the user confirmed; cancelling changes and writes
// nothing.
bool editPrintSettings(QWidget *parent, PrintSettings &settings, const QString &optionCaption, bool *option);

} // namespace wirs
