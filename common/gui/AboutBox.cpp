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

    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    QFont big = Label1->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setAlignment(Qt::AlignCenter);

    Label3 = new QLabel(this);
    Label3->setObjectName(u"Label3"_s);
    Label3->setAlignment(Qt::AlignCenter);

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

    layout->addWidget(picture1, 0, 0, 2, 1);
    layout->addWidget(Label1, 0, 1);
    layout->addWidget(Label3, 1, 1);
    layout->addWidget(picture2, 0, 2, 2, 1);
    layout->addWidget(author, 2, 0, 1, 3);
    layout->addWidget(mail, 3, 0, 1, 3);
    layout->addWidget(web, 4, 0, 1, 3);

    if (closing == Closing::Button) {
        BitBtn1 = new QPushButton(u"OK"_s, this);
        BitBtn1->setObjectName(u"BitBtn1"_s);
        BitBtn1->setToolTip(u"OK!"_s);
        BitBtn1->setDefault(true);
        connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
        layout->addWidget(BitBtn1, 5, 1, Qt::AlignCenter);
    } else {
        // Every click has to reach the window itself.
        for (QLabel *label : {picture1, picture2, Label1, Label3, author, mail, web})
            label->setEnabled(false);
    }

    FormCreate();
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutBox::FormCreate()
{
    const QString name = displayName();
    Label1->setText(aboutNameLine(name));
    Label3->setText(aboutBuildLine());
}

void AboutBox::FormClick()
{
    accept();
}

void AboutBox::FormKeyPress()
{
    accept();
}

void AboutBox::mousePressEvent(QMouseEvent *event)
{
    if (m_closing == Closing::AnyInput)
        FormClick();
    else
        QDialog::mousePressEvent(event);
}

void AboutBox::keyPressEvent(QKeyEvent *event)
{
    if (m_closing == Closing::AnyInput && !event->text().isEmpty())
        FormKeyPress();
    else
        QDialog::keyPressEvent(event);
}

void showAbout(QWidget *parent, const QString &caption, AboutBox::Closing closing)
{
    AboutBox about(caption, closing, parent);
    Prompter::instance().exec(about);
}

} // namespace wirs
