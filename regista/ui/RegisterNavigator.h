#pragma once

#include <QFlags>
#include <QWidget>

class QToolButton;

namespace wirs {
class RegisterTable;
}

namespace regista {

// A row of tool buttons that move through the register and edit its current record, each with
// an icon and its hint. Adding a record is left to the window (insertRequested), which knows
// whether identifiers are left; deleting asks first.
class RegisterNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Button {
        First = 0x1,
        Prior = 0x2,
        Next = 0x4,
        Last = 0x8,
        Insert = 0x10,
        Delete = 0x20,
        Edit = 0x40,
        Post = 0x80,
        Cancel = 0x100,
        Refresh = 0x200,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    RegisterNavigator(wirs::RegisterTable &table, Buttons buttons, QWidget *parent = nullptr);

    // Deletes the current record once the user agrees; throws DatabaseError.
    static void deleteWithQuestion(QWidget *parent, wirs::RegisterTable &table);

Q_SIGNALS:
    void insertRequested();

private:
    void addButton(Button button);
    void press(Button button);
    void updateButtons();

    wirs::RegisterTable &m_table;
    QList<std::pair<Button, QToolButton *>> m_buttons;
};

} // namespace regista

Q_DECLARE_OPERATORS_FOR_FLAGS(regista::RegisterNavigator::Buttons)
