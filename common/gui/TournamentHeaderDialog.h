#pragma once

#include "TournamentHeader.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace wirs {

class SharedSettings;

// The tournament header dialog. Its fields are the home of the header: a load puts the header
// in, a save takes it out, and what was typed stays even when the dialog is cancelled.
class TournamentHeaderDialog : public QDialog {
    Q_OBJECT
public:
    explicit TournamentHeaderDialog(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; // tournament identifier
    QLineEdit *Edit2 = nullptr; // tournament name
    QLineEdit *Edit3 = nullptr; // subtitle
    QDateEdit *DateTimePicker1 = nullptr;
    QLineEdit *Edit4 = nullptr;     // place
    QComboBox *ComboBox1 = nullptr; // district
    QComboBox *ComboBox2 = nullptr; // event type
    QLineEdit *Edit6 = nullptr;     // director's first name
    QLineEdit *Edit7 = nullptr;     // director's surname
    QLineEdit *Edit8 = nullptr;     // director's identifier
    QLineEdit *Edit9 = nullptr;     // web address
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    TournamentHeader header() const;
    // Every field; a district or event type outside the lists leaves that list without a selection.
    void setHeader(const TournamentHeader &header);
    // Empties the text fields; the date and the lists keep what they show.
    void clearHeader();

    enum class Confirmation { Confirmed, Cancelled, SettingsNotWritten };
    // Shows the dialog before a save: the director and the web address come from the settings
    // when the dialog has none, and go back there only when the user confirms. On
    // SettingsNotWritten the settings' errorString() says why.
    Confirmation confirmForSave(SharedSettings &settings);

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void buildControls();
};

} // namespace wirs
