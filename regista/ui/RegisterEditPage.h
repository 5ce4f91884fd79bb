#pragma once

#include "RegisterSchema.h"
#include "SharedSettings.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace wirs {
class RegisterTable;
}

namespace regista {

class RegisterNavigator;

// The page "Dodaj / Zmień": one control per field, bound to the register's current record. A
// change typed or chosen there puts the record into editing and goes straight into the edit
// buffer; the record is stored by the navigator or by moving to another record.
class RegisterEditPage : public QWidget {
    Q_OBJECT
public:
    RegisterEditPage(wirs::RegisterTable &table, const wirs::CodeLists &lists, QWidget *parent = nullptr);

    // The control of a field, for the record rules to send the user to.
    QWidget *fieldControl(wirs::Field field) const;
    RegisterNavigator *navigator() const { return m_navigator; }

    // Puts the current record into editing (a new record when the view is empty); errors of
    // the table reach the user.
    void startEditing();
    // Shows the current record (or the edit buffer) in the controls.
    void showRecord();

Q_SIGNALS:
    void newRecordRequested();

private:
    void buildControls(const wirs::CodeLists &lists);
    void fieldEdited(wirs::Field field, const QString &text);
    void followWritability();

    wirs::RegisterTable &m_table;
    std::array<QWidget *, wirs::FieldCount> m_controls{};
    RegisterNavigator *m_navigator = nullptr;
    QPushButton *m_newButton = nullptr;
    bool m_showing = false;
};

} // namespace regista
