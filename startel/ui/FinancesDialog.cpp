/*
 * A dialog for a tournament's entry fees: one row per fee kind with fee, player count and amount,
 * totals below, and read-only lists of players by fee category beneath. showFor fills the counts
 * and lists from tallyFees, and recalculate turns the fee and count texts into amounts through
 * reckonFees. The detail lists are hidden or shown by resizing the window between ShortHeight and
 * FullHeight, the toggle judging from the current height rather than a stored flag. Each control
 * gets an object name taken from the design tables.
 */
#include "FinancesDialog.h"

#include "Prompter.h"
#include "RegisterTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace startel {

namespace {

// The heights of the window decide which way the toggle goes, so that a window the director
// resized still toggles sensibly.
constexpr int DetailsShownFrom = 250;
// The width the dialog opens at; it opens at FullHeight with the details visible, matching the
// details button's starting caption.
constexpr int InitialWidth = 640;

// One fee row: its caption and the object names of its fee edit, count edit and amount label.
struct FeeRowControls {
    const char16_t *caption;
    const char16_t *feeName;
    const char16_t *countName;
    const char16_t *amountName;
};

// Top to bottom, in the order of FeeRow.
constexpr std::array<FeeRowControls, FeeRowCount> FeeRowDesign = {{
    {u"Wpisowe 100%", u"Edit1", u"Edit4", u"Label111"},
    {u"Wpisowe ZOZA", u"Edit2", u"Edit5", u"Label112"},
    {u"Wpisowe ulgowe", u"Edit3", u"Edit6", u"Label113"},
    {u"Młodzież szkolna", u"Edit7", u"Edit8", u"Label24"},
}};

// One detail list: its caption and its object name.
struct DetailListDesign {
    const char16_t *caption;
    const char16_t *name;
};

// Left to right, in the order of FeeCategory.
constexpr std::array<DetailListDesign, FeeCategoryCount> DetailListDesigns = {{
    {u"Członkowie ZOZA", u"Memo1"},
    {u"Ulgi", u"Memo2"},
    {u"Młodzież szkolna", u"Memo5"},
    {u"Składka nieopłacona", u"Memo3"},
    {u"Nie w ZOZA", u"Memo4"},
}};

// The details button's two captions; it starts with HideDetailsCaption because the dialog opens
// with the details shown.
const QString ShowDetailsCaption = u"Szczegóły"_s;
const QString HideDetailsCaption = u"Ukryj szczegóły"_s;

QString text(const char16_t *literal)
{
    return QString::fromUtf16(literal);
}

QLabel *numberLabel(QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for ten digits in the label's own font.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(u"0000000000"_s));
    return label;
}

} // namespace

FinancesDialog::FinancesDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"Form5"_s);
    setWindowTitle(u"FINANSE TURNIEJU"_s);
    buildControls();
    resize(InitialWidth, FullHeight);
}

void FinancesDialog::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(buildFeeRows());
    m_details = buildDetailLists();
    // Stretch 1 gives the detail lists all the extra height of the window.
    layout->addWidget(m_details, 1);
    // When the details are cut off, the rows stay at the top.
    layout->addStretch(0);
}

QWidget *FinancesDialog::buildFeeRows()
{
    auto *rows = new QWidget(this);
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    // Column indices of the fee grid; grid row 0 holds only the "zawodników" heading above the
    // counts.
    enum { CaptionColumn, FeeColumn, TimesColumn, CountColumn, EqualsColumn, AmountColumn, ButtonColumn };

    auto *playersHeading = new QLabel(u"zawodników"_s, rows);
    grid->addWidget(playersHeading, 0, CountColumn, Qt::AlignCenter);

    for (int row = 0; row < FeeRowCount; ++row) {
        const FeeRowControls &design = FeeRowDesign[row];
        // Because of the heading, fee row i goes to grid row i + 1.
        const int gridRow = row + 1;
        grid->addWidget(new QLabel(text(design.caption), rows), gridRow, CaptionColumn);
        m_feeEdits[row] = new QLineEdit(rows);
        m_feeEdits[row]->setObjectName(text(design.feeName));
        m_feeEdits[row]->setAlignment(Qt::AlignRight);
        grid->addWidget(m_feeEdits[row], gridRow, FeeColumn);
        grid->addWidget(new QLabel(u"×"_s, rows), gridRow, TimesColumn, Qt::AlignCenter);
        m_countEdits[row] = new QLineEdit(rows);
        m_countEdits[row]->setObjectName(text(design.countName));
        m_countEdits[row]->setAlignment(Qt::AlignRight);
        grid->addWidget(m_countEdits[row], gridRow, CountColumn);
        grid->addWidget(new QLabel(u"="_s, rows), gridRow, EqualsColumn, Qt::AlignCenter);
        m_amountLabels[row] = numberLabel(rows, text(design.amountName));
        grid->addWidget(m_amountLabels[row], gridRow, AmountColumn);
    }

    // Totals go just below the last fee row, at grid row FeeRowCount + 1, and the money heading
    // one row lower.
    const int totalsRow = FeeRowCount + 1;
    // Spans the caption, fee and times columns, right-aligned, so the caption stands next to the
    // count total.
    grid->addWidget(new QLabel(u"Razem:"_s, rows), totalsRow, CaptionColumn, 1, 3, Qt::AlignRight);
    m_playersTotal = numberLabel(rows, u"Label115"_s);
    grid->addWidget(m_playersTotal, totalsRow, CountColumn);
    m_moneyTotal = numberLabel(rows, u"Label114"_s);
    grid->addWidget(m_moneyTotal, totalsRow, AmountColumn);
    auto *moneyHeading = new QLabel(u"pieniędzy"_s, rows);
    grid->addWidget(moneyHeading, totalsRow + 1, AmountColumn, Qt::AlignRight);

    m_recalculateButton = new QPushButton(u"Przelicz"_s, rows);
    m_recalculateButton->setObjectName(u"BitBtn1"_s);
    // Enter in any field recalculates.
    m_recalculateButton->setDefault(true);
    connect(m_recalculateButton, &QPushButton::clicked, this, &FinancesDialog::recalculate);
    // Recalculate stands beside the first fee row, close beside the second, and the details button
    // beside the last.
    grid->addWidget(m_recalculateButton, 1, ButtonColumn);

    auto *closeButton = new QPushButton(u"Zamknij"_s, rows);
    closeButton->setObjectName(u"BitBtn2"_s);
    // With auto-default off, focusing this button does not take Enter away from the recalculate
    // button.
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &FinancesDialog::reject);
    grid->addWidget(closeButton, 2, ButtonColumn);

    m_detailsButton = new QPushButton(HideDetailsCaption, rows);
    m_detailsButton->setObjectName(u"BitBtn3"_s);
    m_detailsButton->setAutoDefault(false);
    connect(m_detailsButton, &QPushButton::clicked, this, &FinancesDialog::toggleDetails);
    grid->addWidget(m_detailsButton, FeeRowCount, ButtonColumn);

    grid->setColumnStretch(CaptionColumn, 2);
    grid->setColumnStretch(FeeColumn, 1);
    grid->setColumnStretch(CountColumn, 1);
    grid->setColumnStretch(AmountColumn, 1);
    // Keeps a gap of at least 12 pixels between the amounts and the buttons.
    grid->setColumnMinimumWidth(ButtonColumn - 1, 12);
    return rows;
}

QWidget *FinancesDialog::buildDetailLists()
{
    auto *details = new QWidget(this);
    auto *grid = new QGridLayout(details);
    grid->setContentsMargins(0, 6, 0, 0);
    for (int i = 0; i < FeeCategoryCount; ++i) {
        const DetailListDesign &design = DetailListDesigns[i];
        auto *caption = new QLabel(text(design.caption), details);
        grid->addWidget(caption, 0, i);
        m_lists[i] = new QPlainTextEdit(details);
        m_lists[i]->setObjectName(text(design.name));
        m_lists[i]->setReadOnly(true);
        m_lists[i]->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_lists[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        grid->addWidget(m_lists[i], 1, i);
        grid->setColumnStretch(i, 1);
    }
    // Only the list row grows; the captions above keep their height.
    grid->setRowStretch(1, 1);
    return details;
}

void FinancesDialog::showFor(const StartList &list, const wirs::RegisterTable &federation,
                             const wirs::RegisterTable &local)
{
    // Nothing is shown for a start list that is not open.
    if (!list.isOpen())
        return;
    // Who is a member only the federation register can say: without it every sum would be wrong.
    if (!federation.isOpen()) {
        wirs::Prompter::instance().error(parentWidget(),
                                         u"Baza ZOZA nie jest otwarta: nie wiadomo, kto jest "
                                         u"członkiem, więc finansów turnieju nie można policzyć."_s);
        return;
    }
    // The lists are emptied whichever way the showing ends, a register error included.
    const auto emptyLists = qScopeGuard([this] { clearLists(); });
    // The counts are written first so that recalculate reads them; the fee edits keep whatever was
    // typed in an earlier showing.
    showTally(tallyFees(list, federation, local));
    recalculate();
    // Runs modally; the scope guard clears the lists once this returns.
    wirs::Prompter::instance().exec(*this);
}

void FinancesDialog::showTally(const FeeTally &tally)
{
    for (int i = 0; i < FeeCategoryCount; ++i)
        m_lists[i]->setPlainText(tally.lists[i].join(u'\n'));
    for (int row = 0; row < FeeRowCount; ++row)
        m_countEdits[row]->setText(QString::number(tally.counts[row]));
}

void FinancesDialog::clearLists()
{
    for (QPlainTextEdit *list : m_lists)
        list->clear();
}

void FinancesDialog::recalculate()
{
    FeeFields fields;
    // The texts go to reckonFees as typed; an amount it cannot work out is shown as an empty
    // label.
    for (int row = 0; row < FeeRowCount; ++row) {
        fields.fees[row] = m_feeEdits[row]->text();
        fields.counts[row] = m_countEdits[row]->text();
    }
    const FeeReckoning result = reckonFees(fields);
    for (int row = 0; row < FeeRowCount; ++row) {
        const std::optional<int> amount = result.amounts[row];
        m_amountLabels[row]->setText(amount ? QString::number(*amount) : QString());
    }
    m_playersTotal->setText(QString::number(result.players));
    m_moneyTotal->setText(QString::number(result.money));
}

void FinancesDialog::toggleDetails()
{
    // For example, at a height of 200 the lists are shown and the window grows to FullHeight; at
    // 400 they are hidden and it shrinks to ShortHeight.
    const bool show = height() < DetailsShownFrom;
    // The lists leave the layout before the window shrinks, so that their room does not hold
    // the window above the short height.
    m_details->setVisible(show);
    // Applies the change of visibility to the layout at once, before the resize below.
    layout()->activate();
    resize(width(), show ? FullHeight : ShortHeight);
    m_detailsButton->setText(show ? HideDetailsCaption : ShowDetailsCaption);
}

} // namespace startel
