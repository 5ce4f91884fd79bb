#pragma once

#include "RegisterImport.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace regista {

// What an import did: the three counts, a warning when some line was rejected, and the report
// file, which a click on its path opens and "Usuń raport" deletes.
class ImportSummaryDialog : public QDialog {
    Q_OBJECT
public:
    ImportSummaryDialog(const ImportCounts &counts, const QString &reportPath, QWidget *parent = nullptr);

public Q_SLOTS:
    void openReport();
    void deleteReport();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_reportPath;
};

} // namespace regista
