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

private Q_SLOTS:
    // OK: the first field that fails its check takes the focus and the dialog stays open.
    void confirm();

private:
    void buildControls();

    QLineEdit *m_idEdit = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_subtitleEdit = nullptr;
    QDateEdit *m_dateEdit = nullptr;
    QLineEdit *m_placeEdit = nullptr;
    QComboBox *m_districtBox = nullptr;
    QComboBox *m_eventTypeBox = nullptr;
    QLineEdit *m_directorFirstNameEdit = nullptr;
    QLineEdit *m_directorSurnameEdit = nullptr;
    QLineEdit *m_directorIdEdit = nullptr;
    QLineEdit *m_webEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace wirs
