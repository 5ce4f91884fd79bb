#pragma once

#include "Prompter.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <source_location>

namespace wirs::test {

// A prompter for tests: answers from a script and records every prompt. A prompt that the
// script did not expect fails the running test (and is answered with Cancel / empty), and so
// does an answer that no prompt used: when the prompter goes at the end of the test, or when
// clear() throws the script away, each unused answer is a failure reported at the line that
// scripted it. A prompt that should have come and did not is thus never taken for a pass.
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

    // Script: answers are used in order, each by the next prompt of its kind's family. Each
    // answer remembers where it was scripted, so that one left unused names its line.
    void answerMessage(PromptButton button, std::source_location where = std::source_location::current());
    void answerOpenFile(const QString &path, std::source_location where = std::source_location::current());
    // `filter` is the file type chosen, one of those offered; empty keeps the one the dialog
    // opened on. A caller that does not ask for the type gets only the path.
    void answerSaveFile(const QString &path, const QString &filter = {},
                        std::source_location where = std::source_location::current());
    // The handler acts on the dialog (fill fields, click buttons) and returns its result;
    // by default the dialog's result() after the handler is used.
    void answerDialog(std::function<int(QDialog &)> handler,
                      std::source_location where = std::source_location::current());
    void answerDialog(std::function<void(QDialog &)> handler,
                      std::source_location where = std::source_location::current());

    const QList<Prompt> &prompts() const { return m_prompts; }
    // Text of every message prompt, in order.
    QStringList messageTexts() const;
    // True when every scripted answer has been used.
    bool scriptUsed() const;
    // Forgets the prompts and the script; an answer still unused fails the test as at the end.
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
    // Fails the running test once for each answer still in the script.
    void reportUnusedAnswers() const;

    QList<Prompt> m_prompts;
    struct MessageAnswer {
        PromptButton button;
        std::source_location where;
    };
    struct OpenAnswer {
        QString path;
        std::source_location where;
    };
    struct SaveAnswer {
        QString path;
        QString filter;
        std::source_location where;
    };
    struct DialogAnswer {
        std::function<int(QDialog &)> handler;
        std::source_location where;
    };
    std::deque<MessageAnswer> m_messageAnswers;
    std::deque<OpenAnswer> m_openAnswers;
    std::deque<SaveAnswer> m_saveAnswers;
    std::deque<DialogAnswer> m_dialogAnswers;
};

} // namespace wirs::test
