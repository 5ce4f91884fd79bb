#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace wirs {

// The about box. Startel and Regista close it with their OK button; Cyklar's has no button and
// closes on any click or key press (its labels are disabled so that every click reaches it).
class AboutBox : public QDialog {
    Q_OBJECT
public:
    enum class Closing { Button, AnyInput };

    AboutBox(const QString &caption, Closing closing, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showVersion();

    Closing m_closing;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_buildLabel = nullptr;
    QPushButton *m_okButton = nullptr; // only with Closing::Button
};

// Captions of the about box per program.
inline const QString AboutCaptionStartel = QString::fromUtf16(u"o programie...");
inline const QString AboutCaptionRegista = QString::fromUtf16(u"About ...");
inline const QString AboutCaptionCyklar = QString::fromUtf16(u"o programie...");

// Creates a fresh about box, shows it modally through the prompter and releases it.
void showAbout(QWidget *parent, const QString &caption, AboutBox::Closing closing);

} // namespace wirs
