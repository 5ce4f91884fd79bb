/*
 * Turns the prompter's own icon, button-set and answer enums into QMessageBox values and back, and
 * builds the shortcuts on the one virtual message(), so a test prompter that overrides it answers
 * them too. instance() hands out the prompter set through setInstance() or, failing that, one
 * QtPrompter kept for the process. QtPrompter passes each request straight to QMessageBox,
 * QFileDialog's static dialogs, QDialog::exec or QDesktopServices.
 */
#include "Prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {
// Not owned; null makes instance() fall back to the Qt prompter.
Prompter *g_installed = nullptr;

QMessageBox::Icon toQt(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    // None, and any value outside the enum, shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

PromptButton fromQt(int button)
{
    // Every result other than Ok, Yes and No maps to Cancel, so None never comes from here.
    switch (button) {
    case QMessageBox::Ok:
        return PromptButton::Ok;
    case QMessageBox::Yes:
        return PromptButton::Yes;
    case QMessageBox::No:
        return PromptButton::No;
    default:
        return PromptButton::Cancel;
    }
}
} // namespace

Prompter &Prompter::instance()
{
    // Made on the first call and kept to the end of the process; installing a test prompter leaves
    // it in place for when nullptr is set again.
    static QtPrompter qtPrompter;
    return g_installed ? *g_installed : qtPrompter;
}

void Prompter::setInstance(Prompter *prompter)
{
    g_installed = prompter;
}

void Prompter::information(QWidget *parent, const QString &text, const QString &caption)
{
    message(parent, PromptIcon::Information, caption, text, PromptButtons::Ok);
}

void Prompter::warning(QWidget *parent, const QString &text, const QString &caption)
{
    message(parent, PromptIcon::Warning, caption, text, PromptButtons::Ok);
}

void Prompter::error(QWidget *parent, const QString &text, const QString &caption)
{
    message(parent, PromptIcon::Error, caption, text, PromptButtons::Ok);
}

bool Prompter::askYesNo(QWidget *parent, const QString &text, const QString &caption, PromptIcon icon)
{
    // Any answer but Yes counts as no.
    return message(parent, icon, caption, text, PromptButtons::YesNo) == PromptButton::Yes;
}

PromptButton QtPrompter::message(QWidget *parent, PromptIcon icon, const QString &caption,
                                 const QString &text, PromptButtons buttons)
{
    // An empty caption gives the application's display name as the title.
    const QString title = caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
    QMessageBox box(toQt(icon), title, text, toQt(buttons), parent);
    return fromQt(box.exec());
}

QString QtPrompter::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString QtPrompter::saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter, ExistingFile existing, QString *selectedFilter)
{
    // Accept passes DontConfirmOverwrite, so an existing file comes back without the replace
    // question; AskToReplace keeps QFileDialog's default, which asks.
    const QFileDialog::Options options =
        existing == ExistingFile::Accept ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options();
    return QFileDialog::getSaveFileName(parent, caption, directory, filter, selectedFilter, options);
}

int QtPrompter::exec(QDialog &dialog)
{
    return dialog.exec();
}

bool QtPrompter::openDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace wirs
