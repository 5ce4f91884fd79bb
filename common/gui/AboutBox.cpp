/*
 * Builds the about dialog: two emblems flank the program name and the build line, with author,
 * mail and web lines below, in a grid fixed to its content's size. The closing mode chooses
 * between an OK button wired to accept() and a dialog that accepts on any mouse press or on a key
 * press that carries text. showAbout() creates one on the stack and runs it modally through the
 * prompter, so each call starts afresh.
 */
#include "AboutBox.h"

#include "FileVersion.h"
#include "Logo.h"
#include "Prompter.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {
const QString kAuthor = u"Autorzy: zespół WIRS"_s;
const QString kMail = u"<a href=\"mailto:wirs@example.org\">wirs@example.org</a>"_s;
const QString kWeb = u"<a href=\"https://example.org/wirs\">https://example.org/wirs</a>"_s;
} // namespace

AboutBox::AboutBox(const QString &caption, Closing closing, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_closing(closing)
{
    setObjectName(u"About"_s);
    setWindowTitle(caption);
    setModal(true);

    auto *layout = new QGridLayout(this);
    auto *picture1 = new QLabel(this);
    picture1->setObjectName(u"Image1"_s);
    picture1->setPixmap(drawEmblem(48, 0));
    auto *picture2 = new QLabel(this);
    picture2->setObjectName(u"Image2"_s);
    picture2->setPixmap(drawEmblem(48, 1));

    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(u"Label1"_s);
    QFont big = m_nameLabel->font();
    // 1.4 times the default size, bold: a 9 pt font becomes 12.6 pt.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_nameLabel->setFont(big);
    m_nameLabel->setAlignment(Qt::AlignCenter);

    m_buildLabel = new QLabel(this);
    m_buildLabel->setObjectName(u"Label3"_s);
    m_buildLabel->setAlignment(Qt::AlignCenter);

    auto *author = new QLabel(kAuthor, this);
    author->setObjectName(u"Label2"_s);
    author->setAlignment(Qt::AlignCenter);

    auto *mail = new QLabel(kMail, this);
    mail->setObjectName(u"WebLabel1"_s);
    mail->setOpenExternalLinks(true);
    mail->setAlignment(Qt::AlignCenter);
    auto *web = new QLabel(kWeb, this);
    web->setObjectName(u"WebLabel2"_s);
    web->setOpenExternalLinks(true);
    web->setAlignment(Qt::AlignCenter);

    // The pictures span rows 0–1 in columns 0 and 2, with the name and build lines between them.
    // The three text lines span all columns in rows 2–4, and the button, when there is one, sits
    // centred in row 5.
    layout->addWidget(picture1, 0, 0, 2, 1);
    layout->addWidget(m_nameLabel, 0, 1);
    layout->addWidget(m_buildLabel, 1, 1);
    layout->addWidget(picture2, 0, 2, 2, 1);
    layout->addWidget(author, 2, 0, 1, 3);
    layout->addWidget(mail, 3, 0, 1, 3);
    layout->addWidget(web, 4, 0, 1, 3);

    if (closing == Closing::Button) {
        m_okButton = new QPushButton(u"OK"_s, this);
        m_okButton->setObjectName(u"BitBtn1"_s);
        m_okButton->setToolTip(u"OK!"_s);
        // As the default button it also answers Enter.
        m_okButton->setDefault(true);
        connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
        layout->addWidget(m_okButton, 5, 1, Qt::AlignCenter);
    } else {
        // Every click has to reach the window itself.
        for (QLabel *label : {picture1, picture2, m_nameLabel, m_buildLabel, author, mail, web})
            label->setEnabled(false);
    }

    // Called after both labels exist, since it writes into them.
    showVersion();
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutBox::showVersion()
{
    const QString name = displayName();
    m_nameLabel->setText(aboutNameLine(name));
    m_buildLabel->setText(aboutBuildLine());
}

void AboutBox::mousePressEvent(QMouseEvent *event)
{
    // In AnyInput mode any mouse button accepts; in Button mode the press goes on to QDialog.
    if (m_closing == Closing::AnyInput)
        accept();
    else
        QDialog::mousePressEvent(event);
}

void AboutBox::keyPressEvent(QKeyEvent *event)
{
    // Keys with no text, such as a modifier or an arrow alone, go on to QDialog even in AnyInput
    // mode.
    if (m_closing == Closing::AnyInput && !event->text().isEmpty())
        accept();
    else
        QDialog::keyPressEvent(event);
}

void showAbout(QWidget *parent, const QString &caption, AboutBox::Closing closing)
{
    // A stack object, destroyed as soon as exec returns.
    AboutBox about(caption, closing, parent);
    Prompter::instance().exec(about);
}

} // namespace wirs
