#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QLabel;

namespace wirs {

// The print font with its colour: Qt's font chooser, which knows no colours, beside a colour
// button that opens the colour dialog (through the prompter, as every dialog of ours).
class PrintFontDialog : public QDialog {
    Q_OBJECT
public:
    PrintFontDialog(const QFont &font, const QColor &colour, QWidget *parent = nullptr);

    QFont selectedFont() const;
    QColor colour() const { return m_colour; }
    void setCurrentFont(const QFont &font);
    void setColour(const QColor &colour);

public Q_SLOTS:
    void chooseColour();

private:
    QFontDialog *m_fonts = nullptr;
    QLabel *m_swatch = nullptr;
    QColor m_colour;
};

} // namespace wirs
