#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace wirs {

enum class PromptIcon { None, Information, Warning, Error, Question };

enum class PromptButton { None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };

// Which buttons a message shows.
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };

// What a save dialog does when the user picks a file that exists: ask whether to replace it, or
// take it as it is (for a command that opens an existing file rather than overwriting it).
enum class ExistingFile { AskToReplace, Accept };

// Every message box, question, file dialog and modal dialog of the programs goes through the
// prompter, so that tests can answer them. The programs use Prompter::instance().
class Prompter {
public:
    virtual ~Prompter() = default;

    virtual PromptButton message(QWidget *parent, PromptIcon icon, const QString &caption,
                                 const QString &text, PromptButtons buttons) = 0;
    // Empty text when the user cancels.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter) = 0;
    // `filter` lists the file types offered, separated by ";;". When `selectedFilter` is given,
    // the dialog opens on the type it names (the first one when it is empty) and it receives the
    // type the user chose, which a caller that writes several formats needs: the name typed may
    // carry no extension, or another one.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter, ExistingFile existing = ExistingFile::AskToReplace,
                                 QString *selectedFilter = nullptr) = 0;
    // Shows one of our dialogs modally and returns its result (QDialog::Accepted or Rejected).
    virtual int exec(QDialog &dialog) = 0;
    // Opens a file with the desktop's application for its type (a help page in the browser);
    // false when the desktop could not.
    virtual bool openDocument(const QString &path) = 0;

    // Shortcuts for the common cases.
    void information(QWidget *parent, const QString &text, const QString &caption = {});
    void warning(QWidget *parent, const QString &text, const QString &caption = {});
    void error(QWidget *parent, const QString &text, const QString &caption = {});
    bool askYesNo(QWidget *parent, const QString &text, const QString &caption = {},
                  PromptIcon icon = PromptIcon::Question);

    // The prompter in force; the Qt one unless a test installed another.
    static Prompter &instance();
    // Installs a prompter (not owned); nullptr restores the Qt one.
    static void setInstance(Prompter *prompter);
};

// Shows real Qt dialogs.
class QtPrompter : public Prompter {
public:
    PromptButton message(QWidget *parent, PromptIcon icon, const QString &caption, const QString &text,
                         PromptButtons buttons) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter, ExistingFile existing = ExistingFile::AskToReplace,
                         QString *selectedFilter = nullptr) override;
    int exec(QDialog &dialog) override;
    bool openDocument(const QString &path) override;
};

} // namespace wirs
