/*
 * Builds a search page with one input per register field and turns what they hold into a
 * RegisterFilter on request. A field with a code list, or with a blank-or-"T" choice, gets a
 * non-editable combo box; every other field gets a line edit capped at the field's defined width.
 * Each box is stored under its field number, so filter() can walk the fields in order and
 * clearBoxes() can reset them. The two buttons only emit signals for the owner to act on, and
 * Return or Enter inside the page clicks the search button.
 */
#include "RegisterSearchPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

// One row of the page: the field it searches, the label text with its & mnemonic, and the object
// name given to the box.
struct SearchBox {
    wirs::Field field;
    const char16_t *caption;
    const char16_t *objectName;
};

// In the order the page shows them.
constexpr SearchBox Boxes[] = {
    {wirs::Field::ID, u"I&dentyfikator", u"edID"},
    {wirs::Field::IMIE, u"&Imię", u"edImie"},
    {wirs::Field::NAZWISKO, u"&Nazwisko", u"edNazwisko"},
    {wirs::Field::WK, u"&WK", u"edWK"},
    {wirs::Field::OKREG, u"&Okr", u"edOkreg"},
    {wirs::Field::INFO, u"In&f", u"edInfo"},
    {wirs::Field::KLUB, u"&Klub", u"edKlub"},
    {wirs::Field::ZNIZKA, u"Żniżka", u"edZnizka"},
    {wirs::Field::SKLADKA, u"Składka", u"edSkladka"},
};

// A value means the field picks from a fixed set and gets a combo box with these entries; nullopt
// means a free-text line edit.
std::optional<QStringList> choicesOf(wirs::Field field, const wirs::CodeLists &lists)
{
    switch (field) {
    case wirs::Field::WK:
        return lists.coefficients;
    case wirs::Field::OKREG:
        return lists.districts;
    case wirs::Field::INFO:
        return lists.info;
    case wirs::Field::ZNIZKA:
    case wirs::Field::SKLADKA:
        // The empty first entry lets these two fields be searched for a blank value as well as for
        // "T".
        return QStringList{QString(), u"T"_s};
    default:
        return std::nullopt;
    }
}

// Every box built by the constructor is either a combo box or a line edit, so anything that is not
// a combo is read as a line edit. A combo with no choice (index -1) gives empty text.
QString boxText(const QWidget *box)
{
    if (const auto *list = qobject_cast<const QComboBox *>(box))
        return list->currentText();
    return static_cast<const QLineEdit *>(box)->text();
}

} // namespace

RegisterSearchPage::RegisterSearchPage(const wirs::CodeLists &lists, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"TabSheet3"_s);
    auto *form = new QFormLayout;
    for (const SearchBox &b : Boxes) {
        QWidget *box = nullptr;
        if (const std::optional<QStringList> choices = choicesOf(b.field, lists)) {
            auto *list = new QComboBox(this);
            list->setEditable(false);
            list->addItems(*choices);
            // Starting with no choice makes an untouched list read as empty text in filter(), like
            // an empty line edit.
            list->setCurrentIndex(-1);
            box = list;
        } else {
            auto *edit = new QLineEdit(this);
            edit->setMaxLength(wirs::fieldDef(static_cast<int>(b.field)).width);
            box = edit;
        }
        box->setObjectName(QString::fromUtf16(b.objectName));
        auto *label = new QLabel(QString::fromUtf16(b.caption), this);
        // The buddy lets the & mnemonic in the caption move the focus straight to this box.
        label->setBuddy(box);
        form->addRow(label, box);
        // Stored by field number, not by position in Boxes, so filter() and clearBoxes() do not
        // depend on the order the page shows.
        m_boxes[static_cast<int>(b.field)] = box;
    }

    m_searchButton = new QPushButton(u"&Szukaj"_s, this);
    m_searchButton->setObjectName(u"bbSearch"_s);
    m_searchButton->setDefault(true);
    connect(m_searchButton, &QPushButton::clicked, this, &RegisterSearchPage::searchRequested);
    auto *allButton = new QPushButton(u"&Pokaż wszystkie"_s, this);
    allButton->setObjectName(u"bbAll"_s);
    connect(allButton, &QPushButton::clicked, this, &RegisterSearchPage::showAllRequested);

    // Enter anywhere on the page searches, as the default button of a dialog would.
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        // The shortcut fires only while the focus is inside this page, so Enter on the other tabs
        // is left alone.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Going through click() makes Enter behave exactly like pressing the button, which emits
        // searchRequested.
        connect(shortcut, &QShortcut::activated, m_searchButton, &QPushButton::click);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_searchButton);
    buttons->addWidget(allButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch();
}

RegisterFilter RegisterSearchPage::filter() const
{
    RegisterFilter filter;
    // Every field is passed on, empty ones included; what an empty text means is for
    // RegisterFilter to decide.
    for (int field = 0; field < wirs::FieldCount; ++field)
        filter.setText(static_cast<wirs::Field>(field), boxText(m_boxes[field]));
    return filter;
}

void RegisterSearchPage::clearBoxes()
{
    for (QWidget *box : m_boxes) {
        if (auto *list = qobject_cast<QComboBox *>(box))
            list->setCurrentIndex(-1);
        else
            static_cast<QLineEdit *>(box)->clear();
    }
}

} // namespace regista
