#pragma once

#include "LocalPlayers.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wirs {
class RegisterTable;
struct CodeLists;
} // namespace wirs

namespace startel {

// The player dialog, for a new player of the local register and for correcting a row of either
// register. Object names of the dialog and its controls, as the design calls them:
//   "NowyLok"   the dialog
//   "Label8"    the identifier shown
//   "Edit1"     first name       "Edit2"  surname       "Edit3"  club
//   "ComboBox1" coefficient      "ComboBox2" district   "ComboBox3" info code
//   "BitBtn1"   OK               "BitBtn2" "Zaniechaj"
// The lists accept listed items only. The edit boxes take only what Windows-1250 can hold and
// no more than the register field holds.
class PlayerDialog : public QDialog {
    Q_OBJECT
public:
    // `preset` fills the edit boxes and chooses in each list the item equal to its text; a list
    // with no such item (and every list without a preset) starts with nothing chosen.
    PlayerDialog(const QString &caption, const QString &identifier, const QStringList &coefficients,
                 const QStringList &districts, const QStringList &info,
                 const std::optional<PlayerInput> &preset = std::nullopt, QWidget *parent = nullptr);

    // What the dialog shows; a list with nothing chosen gives an empty text.
    PlayerInput input() const;

private Q_SLOTS:
    // OK: the names and the club as the checks leave them go back into the boxes; the first
    // field that fails takes the focus and the dialog stays open.
    void confirm();

private:
    void buildControls(const QStringList &coefficients, const QStringList &districts,
                       const QStringList &info);
    void preset(const PlayerInput &input);
    QWidget *fieldWidget(PlayerField field) const;

    QLabel *m_identifierLabel = nullptr;
    QLineEdit *m_firstNameEdit = nullptr;
    QLineEdit *m_surnameEdit = nullptr;
    QLineEdit *m_clubEdit = nullptr;
    QComboBox *m_coefficientBox = nullptr;
    QComboBox *m_districtBox = nullptr;
    QComboBox *m_infoBox = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// The commands of the register grids that go through the dialog or a question. Each shows its
// dialogs and messages through wirs::Prompter, writes through the functions of LocalPlayers.h
// (a refused write leaves no trace and is shown as an error), and returns true when the
// register changed.

// "Dodaj": a new player of the local register under the local-ID counter + 1, which is raised
// only when the player is stored. A counter that has reached 99999 is refused at once.
bool addLocalPlayerWithDialog(QWidget *parent, wirs::RegisterTable &local, int &localCounter,
                              const wirs::CodeLists &lists);
// "Popraw": the current row of either register. The federation register is offered only the
// federation's coefficients ("Tytuly") and districts ("Okregi").
bool correctPlayerWithDialog(QWidget *parent, wirs::RegisterTable &table, bool local,
                             const wirs::CodeLists &lists);
// "Usuń": the current row of the local register, after a Yes/No question.
bool deleteLocalPlayerWithQuestion(QWidget *parent, wirs::RegisterTable &local);
// Ctrl+Delete in a register grid with nothing typed: the current row, after "Usunąć rekord?".
bool deleteRecordWithQuestion(QWidget *parent, wirs::RegisterTable &table);

} // namespace startel
