#pragma once

#include <QDialog>

class QLineEdit;

namespace cyklar {

// The description of one tournament of the series ("Opis imprezy"): its name as listed, shown
// beside its result file and its place in the tie-break order.
class TournamentNamesDialog : public QDialog {
    Q_OBJECT
public:
    TournamentNamesDialog(const QString &resultFile, int tieBreak, const QString &name,
                          QWidget *parent = nullptr);

    QString name() const;

private Q_SLOTS:
    void acceptNonEmptyName();

private:
    QLineEdit *m_nameEdit = nullptr;
};

} // namespace cyklar
