#pragma once

#include "Reconciliation.h"
#include "RegisterSchema.h"
#include "StartList.h"

#include <QDialog>
#include <array>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace startel {

// Asks the director to settle a start-list row whose identifier the local register gives to a
// player described otherwise. Both descriptions are shown side by side; the boxes accept
// typing, but only the choice counts. The dialog is left by OK alone, and only once a choice
// is made: it has no close box, and Escape does nothing.
//
// Design names (objectName): the dialog "Form4"; the line above the boxes "Label1", the row
// captions "Label2" ("Lista startowa") and "Label3" ("Baza lokalna"); the start-list boxes
// "Edit1".."Edit7" (cells 7, 1, 2, 3, 4, 5, 6), the register boxes "Edit8".."Edit14" (ID, IMIE,
// NAZWISKO, WK, OKREG, INFO, KLUB); the choices "RadioButton1".."RadioButton3" in the order of
// ConflictChoice; OK "BitBtn1".
class IdentifierConflictDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int BoxesPerRow = 7;

    explicit IdentifierConflictDialog(QWidget *parent = nullptr);

    void showPlayers(const PlayerRow &row, const wirs::PlayerRecord &local);
    // The choice made, if any.
    std::optional<ConflictChoice> choice() const;

public Q_SLOTS:
    // Escape and the window system's close request end up here: without a choice (and even
    // with one) the dialog stays; OK is the way out.
    void reject() override;

private Q_SLOTS:
    // OK: closes only with a choice made.
    void confirm();

private:
    void buildControls();

    std::array<QLineEdit *, BoxesPerRow> m_listBoxes{};
    std::array<QLineEdit *, BoxesPerRow> m_registerBoxes{};
    QButtonGroup *m_choices = nullptr;
    QPushButton *m_okButton = nullptr;
};

// Shows the dialog for the row and the local register's record through the prompter and
// returns the director's choice. Should the dialog come back without one (only a scripted
// answer can do that), the register is left alone and the row takes its data.
ConflictChoice askConflictChoice(QWidget *parent, const PlayerRow &row, const wirs::PlayerRecord &local);

} // namespace startel
