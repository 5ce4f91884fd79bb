/*
 * A row of tool buttons that move through and change the register table. The constructor adds a
 * button for each entry of Faces whose flag is set in `buttons`, in the order of Faces, and every
 * click goes to press, which runs the matching table call inside runCommand and then refreshes
 * which buttons are enabled. Insert is not done here: it emits insertRequested for the owner to
 * handle. updateButtons also runs on the table's state, current-record, reset and open signals,
 * enabling each button from whether the table is open, writable and being edited.
 */
#include "RegisterNavigator.h"
#include "CommandGuard.h"

#include "Prompter.h"
#include "RegisterTable.h"
#include "ToolIcons.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

// Asked before a record is deleted; only "yes" deletes.
constexpr char16_t DeleteQuestion[] = u"Usunąć ten rekord?";

struct ButtonFace {
    RegisterNavigator::Button button;
    const char16_t *objectName;
    const char16_t *hint;
};

// The order here is the order of the buttons on the row; every button passed to addButton needs an
// entry, since its name and hint are looked up here.
constexpr ButtonFace Faces[] = {
    {RegisterNavigator::Button::First, u"nbFirst", u"Pierwszy"},
    {RegisterNavigator::Button::Prior, u"nbPrior", u"Poprzedni"},
    {RegisterNavigator::Button::Next, u"nbNext", u"Następny"},
    {RegisterNavigator::Button::Last, u"nbLast", u"Ostatni"},
    {RegisterNavigator::Button::Insert, u"nbInsert", u"Wstaw"},
    {RegisterNavigator::Button::Delete, u"nbDelete", u"Usuń ten"},
    {RegisterNavigator::Button::Edit, u"nbEdit", u"Popraw ten"},
    {RegisterNavigator::Button::Post, u"nbPost", u"Zapisz poprawki"},
    {RegisterNavigator::Button::Cancel, u"nbCancel", u"Odrzuć poprawki"},
    {RegisterNavigator::Button::Refresh, u"nbRefresh", u"Odśwież dane"},
};

// Moving, editing, posting, cancelling and refreshing take the widget style's standard icons;
// insert and delete take the program's own tool icons.
QIcon iconOf(const QStyle &style, RegisterNavigator::Button button)
{
    using B = RegisterNavigator::Button;
    switch (button) {
    case B::First:
        return style.standardIcon(QStyle::SP_MediaSkipBackward);
    case B::Prior:
        return style.standardIcon(QStyle::SP_MediaSeekBackward);
    case B::Next:
        return style.standardIcon(QStyle::SP_MediaSeekForward);
    case B::Last:
        return style.standardIcon(QStyle::SP_MediaSkipForward);
    case B::Insert:
        return wirs::toolIcon(wirs::ToolIcon::Add);
    case B::Delete:
        return wirs::toolIcon(wirs::ToolIcon::Remove);
    case B::Edit:
        return style.standardIcon(QStyle::SP_FileDialogContentsView);
    case B::Post:
        return style.standardIcon(QStyle::SP_DialogApplyButton);
    case B::Cancel:
        return style.standardIcon(QStyle::SP_DialogCancelButton);
    case B::Refresh:
        return style.standardIcon(QStyle::SP_BrowserReload);
    }
    // Reached only for a value outside the listed buttons, which gets an empty icon.
    return {};
}

} // namespace

RegisterNavigator::RegisterNavigator(wirs::RegisterTable &table, Buttons buttons, QWidget *parent)
    : QWidget(parent), m_table(table)
{
    setToolTip(u"Nawigator bazy danych"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const ButtonFace &face : Faces) {
        if (buttons.testFlag(face.button))
            addButton(face.button);
    }
    layout->addStretch();
    connect(&m_table, &wirs::RegisterTable::stateChanged, this, &RegisterNavigator::updateButtons);
    connect(&m_table, &wirs::RegisterTable::currentChanged, this, &RegisterNavigator::updateButtons);
    connect(&m_table, &wirs::RegisterTable::viewReset, this, &RegisterNavigator::updateButtons);
    connect(&m_table, &wirs::RegisterTable::opened, this, &RegisterNavigator::updateButtons);
    updateButtons();
}

void RegisterNavigator::addButton(Button button)
{
    // A linear search over the ten faces by button.
    const auto face = std::find_if(std::begin(Faces), std::end(Faces),
                                   [button](const ButtonFace &f) { return f.button == button; });
    auto *toolButton = new QToolButton(this);
    toolButton->setObjectName(QString::fromUtf16(face->objectName));
    toolButton->setToolTip(QString::fromUtf16(face->hint));
    toolButton->setIcon(iconOf(*style(), button));
    toolButton->setAutoRaise(true);
    layout()->addWidget(toolButton);
    connect(toolButton, &QToolButton::clicked, this, [this, button] { press(button); });
    // Each button is kept with its kind so updateButtons can enable it by role.
    m_buttons.append({button, toolButton});
}

void RegisterNavigator::press(Button button)
{
    // A click on a closed table does nothing.
    if (!m_table.isOpen())
        return;
    // Moving away posts a changed record; a refused one keeps the table where it is, and the
    // record rules have already shown which field to mend.
    wirs::runCommand(window(), [&] {
        switch (button) {
        case Button::First:
            m_table.first();
            break;
        case Button::Prior:
            m_table.prior();
            break;
        case Button::Next:
            m_table.next();
            break;
        case Button::Last:
            m_table.last();
            break;
        case Button::Insert:
            // The owner decides how a new record starts; the navigator only passes the request on.
            Q_EMIT insertRequested();
            break;
        case Button::Delete:
            deleteWithQuestion(window(), m_table);
            break;
        case Button::Edit:
            m_table.edit();
            break;
        case Button::Post:
            m_table.post();
            break;
        case Button::Cancel:
            m_table.cancel();
            break;
        case Button::Refresh:
            m_table.refresh();
            break;
        }
    });
    // Run after every press, whether or not the table emitted a signal, so the buttons match the
    // state the call left.
    updateButtons();
}

void RegisterNavigator::deleteWithQuestion(QWidget *parent, wirs::RegisterTable &table)
{
    // Nothing to delete when the table is closed, or when it has no records and is not inserting;
    // a record being inserted into an empty table can still be deleted.
    if (!table.isOpen() || (table.recordCount() == 0 && table.state() != wirs::RegisterTable::State::Insert))
        return;
    if (wirs::Prompter::instance().askYesNo(parent, QString::fromUtf16(DeleteQuestion)))
        table.deleteRecord();
}

void RegisterNavigator::updateButtons()
{
    const bool open = m_table.isOpen();
    const bool writable = open && !m_table.isReadOnly();
    const bool editing = m_table.state() == wirs::RegisterTable::State::Edit ||
                         m_table.state() == wirs::RegisterTable::State::Insert;
    for (const auto &[button, toolButton] : std::as_const(m_buttons)) {
        // Moving and refreshing need only an open table.
        bool enabled = open;
        // Post and Cancel need an edit in progress, Edit needs none, and Insert and Delete need
        // only a writable table; an open read-only table in Browse state keeps just the four moves
        // and Refresh enabled.
        if (button == Button::Post || button == Button::Cancel)
            enabled = writable && editing;
        else if (button == Button::Edit)
            enabled = writable && !editing;
        else if (button == Button::Insert || button == Button::Delete)
            enabled = writable;
        toolButton->setEnabled(enabled);
    }
}

} // namespace regista
