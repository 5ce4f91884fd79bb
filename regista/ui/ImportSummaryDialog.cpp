/*
 * Builds the summary shown after an import: three rows of counts, a bold warning shown only when
 * some record was rejected, a link naming the report file, and the OK and "Usuń raport" buttons.
 * The report path is kept in m_reportPath, so the link's slot opens that file through the prompter
 * and the delete slot removes it and closes the dialog as accepted. Each time the dialog is shown
 * it centres itself on the free area of its screen.
 */
#include "ImportSummaryDialog.h"

#include "Prompter.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

// Pixels added to the layout's preferred width, so the report path does not run right up to the
// dialog's edge.
constexpr int WidthBeyondLink = 30;
// Pixels between the OK button and the delete button to its right.
constexpr int SpaceBetweenButtons = 20;

// The object name lets each count be found by name; the label becomes a child of `parent`.
QLabel *countLabel(int count, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(QString::number(count), parent);
    label->setObjectName(objectName);
    return label;
}

} // namespace

ImportSummaryDialog::ImportSummaryDialog(const ImportCounts &counts, const QString &reportPath,
                                         QWidget *parent)
    : QDialog(parent), m_reportPath(reportPath)
{
    setObjectName(u"RapForm"_s);
    setWindowTitle(u"Import bazy danych"_s);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"Ilość przeczytanych rekordów:"_s, this), 0, 0);
    layout->addWidget(countLabel(counts.linesRead, u"Label7"_s, this), 0, 1);
    layout->addWidget(new QLabel(u"Ilość nowych rekordów:"_s, this), 1, 0);
    layout->addWidget(countLabel(counts.added, u"Label4"_s, this), 1, 1);
    layout->addWidget(new QLabel(u"Ilość zmienionych rekordów:"_s, this), 2, 0);
    layout->addWidget(countLabel(counts.changed, u"Label5"_s, this), 2, 1);

    auto *warning = new QLabel(u"UWAGA! napotkano błędne rekordy!"_s, this);
    warning->setObjectName(u"Label8"_s);
    QFont bold = warning->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    warning->setFont(bold);
    // A non-zero rejected count makes the warning visible; with zero the row stays hidden.
    warning->setVisible(counts.rejected);
    layout->addWidget(warning, 3, 0, 1, 2);

    layout->addWidget(new QLabel(u"Raport w pliku:"_s, this), 4, 0);
    auto *link = new QLabel(this);
    link->setObjectName(u"WebLabel1"_s);
    link->setTextFormat(Qt::RichText);
    // The path is HTML-escaped so characters such as "<" or "&" in a folder name show literally
    // instead of being read as markup; the href is a fixed word, since openReport uses
    // m_reportPath, not the link target.
    link->setText(u"<a href=\"report\">%1</a>"_s.arg(QDir::toNativeSeparators(reportPath).toHtmlEscaped()));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setToolTip(reportPath);
    connect(link, &QLabel::linkActivated, this, &ImportSummaryDialog::openReport);
    layout->addWidget(link, 4, 1);

    auto *closeButton = new QPushButton(u"OK"_s, this);
    closeButton->setObjectName(u"BitBtn1"_s);
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *deleteButton = new QPushButton(u"Usuń raport"_s, this);
    deleteButton->setObjectName(u"BitBtn2"_s);
    connect(deleteButton, &QPushButton::clicked, this, &ImportSummaryDialog::deleteReport);

    // The close button stands in the middle, the delete button a little to its right: equal
    // side columns keep the middle one centred.
    auto *buttons = new QGridLayout;
    auto *right = new QHBoxLayout;
    right->addSpacing(SpaceBetweenButtons);
    right->addWidget(deleteButton);
    right->addStretch();
    // Both side columns get this same minimum and stretch; for a delete button 90 pixels wide,
    // each is at least 110, so OK in column 1 stays centred while column 2 holds the gap and the
    // delete button.
    const int side = SpaceBetweenButtons + deleteButton->sizeHint().width();
    buttons->setColumnMinimumWidth(0, side);
    buttons->setColumnMinimumWidth(2, side);
    buttons->setColumnStretch(0, 1);
    buttons->setColumnStretch(2, 1);
    buttons->addWidget(closeButton, 0, 1);
    buttons->addLayout(right, 0, 2);
    layout->addLayout(buttons, 5, 0, 1, 2);

    // Wide enough for the whole path, with a margin beyond it.
    setMinimumWidth(layout->sizeHint().width() + WidthBeyondLink);
}

void ImportSummaryDialog::openReport()
{
    wirs::Prompter::instance().openDocument(m_reportPath);
}

void ImportSummaryDialog::deleteReport()
{
    // The dialog is closed as accepted after the removal, the same result a click on OK gives.
    QFile::remove(m_reportPath);
    accept();
}

void ImportSummaryDialog::showEvent(QShowEvent *event)
{
    // The base handler runs first; the frame is then centred on the screen's available geometry,
    // which leaves out task bars, and without a screen the dialog stays where Qt put it.
    QDialog::showEvent(event);
    if (const QScreen *shown = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace regista
