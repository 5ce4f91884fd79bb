#pragma once

#include "Prompter.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>

namespace wirs::test {

// A prompter for tests: answers from a script and records every prompt. A prompt that the
// script did not expect fails the running test (and is answered with Cancel / empty).
// Installs itself on construction and restores the Qt prompter on destruction.
class ScriptedPrompter : public Prompter {
public:
    enum class Kind { Message, OpenFile, SaveFile, Dialog, Document };

    struct Prompt {
        Kind kind;
        PromptIcon icon = PromptIcon::None;
        PromptButtons buttons = PromptButtons::Ok;
        QString caption;
        QString text; // message text, or the dialog's objectName / window title
        ExistingFile existingFile = ExistingFile::AskToReplace; // save-file dialogs
        QString directory = {};                                 // file dialogs: the folder or file offered
        QString filter = {};                                    // file dialogs: the types offered
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter &) = delete;
    ScriptedPrompter &operator=(const ScriptedPrompter &) = delete;

    // Script: answers are used in order, each by the next prompt of its kind's family.
    void answerMessage(PromptButton button);
    void answerOpenFile(const QString &path);
    // `filter` is the file type chosen, one of those offered; empty keeps the one the dialog
    // opened on. A caller that does not ask for the type gets only the path.
    void answerSaveFile(const QString &path, const QString &filter = {});
    // The handler acts on the dialog (fill fields, click buttons) and returns its result;
    // by default the dialog's result() after the handler is used.
    void answerDialog(std::function<int(QDialog &)> handler);
    void answerDialog(std::function<void(QDialog &)> handler);

    const QList<Prompt> &prompts() const { return m_prompts; }
    // Text of every message prompt, in order.
    QStringList messageTexts() const;
    // True when every scripted answer has been used.
    bool scriptUsed() const;
    void clear();

    PromptButton message(QWidget *parent, PromptIcon icon, const QString &caption, const QString &text,
                         PromptButtons buttons) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter, ExistingFile existing = ExistingFile::AskToReplace,
                         QString *selectedFilter = nullptr) override;
    int exec(QDialog &dialog) override;
    // Records the path (as the prompt's text) and answers that the desktop opened it.
    bool openDocument(const QString &path) override;

private:
    QList<Prompt> m_prompts;
    std::deque<PromptButton> m_messageAnswers;
    std::deque<QString> m_openAnswers;
    struct SaveAnswer {
        QString path;
        QString filter;
    };
    std::deque<SaveAnswer> m_saveAnswers;
    std::deque<std::function<int(QDialog &)>> m_dialogAnswers;
};

} // namespace wirs::test
