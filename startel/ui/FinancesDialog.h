#pragma once

#include "Finances.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace wirs {
class RegisterTable;
}

namespace startel {

// "FINANSE TURNIEJU": the entry-fee takings of the open tournament. Made once when the program
// starts and kept for the whole run, so that the fees typed stay for the run; the counts and the
// detail lists are filled anew at every opening and the lists emptied at closing. The detail
// lists are shown or cut off by BitBtn3; the dialog keeps that state between openings.
//
// Design names (objectName): the dialog "Form5"; fee fields "Edit1", "Edit2", "Edit3", "Edit7",
// count fields "Edit4", "Edit5", "Edit6", "Edit8" and amounts "Label111", "Label112", "Label113",
// "Label24" (rows "Wpisowe 100%", "Wpisowe ZOZA", "Wpisowe ulgowe", "Młodzież szkolna"); the
// players total "Label115", the money total "Label114"; the detail lists "Memo1" (members),
// "Memo2" (reduced fee), "Memo5" (school youth), "Memo3" (fee unpaid), "Memo4" (not members);
// "Przelicz" "BitBtn1" (the default button), "Zamknij" "BitBtn2", the details toggle "BitBtn3".
class FinancesDialog : public QDialog {
    Q_OBJECT
public:
    // The heights with the detail lists cut off and shown.
    static constexpr int ShortHeight = 239;
    static constexpr int FullHeight = 535;

    explicit FinancesDialog(QWidget *parent = nullptr);

    // Fills the counts and lists from the start list and the registers, recalculates and shows
    // the dialog modally; the lists are emptied when it closes. Nothing when no tournament is
    // open. Teams: pass the list with the team on show stored (StartListEditor::storedStartList()).
    void showFor(const StartList &list, const wirs::RegisterTable &federation,
                 const wirs::RegisterTable &local);

public Q_SLOTS:
    // "Przelicz": fee times count for each row and the totals; an invalid field clears them.
    void recalculate();
    // BitBtn3: cuts the detail lists off or shows them again.
    void toggleDetails();

private:
    void buildControls();
    QWidget *buildFeeRows();
    QWidget *buildDetailLists();
    void showTally(const FeeTally &tally);
    void clearLists();

    std::array<QLineEdit *, FeeRowCount> m_feeEdits{};
    std::array<QLineEdit *, FeeRowCount> m_countEdits{};
    std::array<QLabel *, FeeRowCount> m_amountLabels{};
    QLabel *m_playersTotal = nullptr;
    QLabel *m_moneyTotal = nullptr;
    std::array<QPlainTextEdit *, FeeCategoryCount> m_lists{};
    QWidget *m_details = nullptr;
    QPushButton *m_recalculateButton = nullptr;
    QPushButton *m_detailsButton = nullptr;
};

} // namespace startel
