/*
 * Replaces the application's Prompter during a test: construction installs this object as the
 * instance and destruction removes it. Tests queue answers per prompt kind, each with the source
 * location where it was scripted. Every prompt that arrives is recorded in m_prompts and takes the
 * oldest answer of its kind, or fails the test and gets a default reply when none is queued.
 * Answers never taken are reported at clear or destruction, together with the prompts that did
 * come, so a missing or reordered prompt shows.
 */
#include "ScriptedPrompter.h"

#include <QDialog>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace wirs::test {

namespace {

// Text for failure messages; "?" covers a value outside the listed enumerators.
const char *buttonName(PromptButton button)
{
    switch (button) {
    case PromptButton::None:
        return "None";
    case PromptButton::Ok:
        return "Ok";
    case PromptButton::Cancel:
        return "Cancel";
    case PromptButton::Yes:
        return "Yes";
    case PromptButton::No:
        return "No";
    }
    return "?";
}

// Words used in the list of prompts that came.
const char *kindName(ScriptedPrompter::Kind kind)
{
    switch (kind) {
    case ScriptedPrompter::Kind::Message:
        return "message";
    case ScriptedPrompter::Kind::OpenFile:
        return "open-file dialog";
    case ScriptedPrompter::Kind::SaveFile:
        return "save-file dialog";
    case ScriptedPrompter::Kind::Dialog:
        return "dialog";
    case ScriptedPrompter::Kind::Document:
        return "document";
    }
    return "?";
}

} // namespace

ScriptedPrompter::ScriptedPrompter()
{
    Prompter::setInstance(this);
}

// Leftover answers are reported before the instance is removed.
ScriptedPrompter::~ScriptedPrompter()
{
    reportUnusedAnswers();
    Prompter::setInstance(nullptr);
}

void ScriptedPrompter::reportUnusedAnswers() const
{
    // Nothing is reported when every queue is empty.
    if (scriptUsed())
        return;
    // What did come tells the reader whether the prompt was missing or came in another order.
    std::string seen;
    // Each prompt shows its text, or its caption when the text is empty, as it is for file
    // prompts.
    for (const Prompt &p : m_prompts)
        seen += "\n  " + std::string(kindName(p.kind)) + ": " +
                (p.text.isEmpty() ? p.caption : p.text).toStdString();
    if (seen.empty())
        seen = " none";
    const auto fail = [&](const std::source_location &where, const std::string &what) {
        // The failure points at the test line that scripted the answer, taken from its
        // std::source_location.
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "The scripted " << what << " was never used; the prompts that came:" << seen;
    };
    for (const MessageAnswer &a : m_messageAnswers)
        fail(a.where, std::string("answer ") + buttonName(a.button) + " to a message");
    for (const OpenAnswer &a : m_openAnswers)
        fail(a.where, "open-file answer \"" + a.path.toStdString() + '"');
    for (const SaveAnswer &a : m_saveAnswers)
        fail(a.where, "save-file answer \"" + a.path.toStdString() + '"');
    for (const DialogAnswer &a : m_dialogAnswers)
        fail(a.where, "answer to a dialog");
}

void ScriptedPrompter::answerMessage(PromptButton button, std::source_location where)
{
    m_messageAnswers.push_back({button, where});
}

void ScriptedPrompter::answerOpenFile(const QString &path, std::source_location where)
{
    m_openAnswers.push_back({path, where});
}

void ScriptedPrompter::answerSaveFile(const QString &path, const QString &filter, std::source_location where)
{
    m_saveAnswers.push_back({path, filter, where});
}

void ScriptedPrompter::answerDialog(std::function<int(QDialog &)> handler, std::source_location where)
{
    m_dialogAnswers.push_back({std::move(handler), where});
}

// Wraps a handler that returns nothing so that it yields the dialog's result; exec sets that
// result to Rejected first, so a handler that never accepts answers Rejected.
void ScriptedPrompter::answerDialog(std::function<void(QDialog &)> handler, std::source_location where)
{
    m_dialogAnswers.push_back({[handler = std::move(handler)](QDialog &dialog) {
                                   handler(dialog);
                                   return dialog.result();
                               },
                               where});
}

QStringList ScriptedPrompter::messageTexts() const
{
    QStringList texts;
    for (const Prompt &p : m_prompts)
        if (p.kind == Kind::Message)
            texts << p.text;
    return texts;
}

// True once every scripted answer has been taken.
bool ScriptedPrompter::scriptUsed() const
{
    return m_messageAnswers.empty() && m_openAnswers.empty() && m_saveAnswers.empty() &&
           m_dialogAnswers.empty();
}

void ScriptedPrompter::clear()
{
    // Leftovers are reported before the queues and recorded prompts are emptied, so a test can
    // script a new round.
    reportUnusedAnswers();
    m_prompts.clear();
    m_messageAnswers.clear();
    m_openAnswers.clear();
    m_saveAnswers.clear();
    m_dialogAnswers.clear();
}

PromptButton ScriptedPrompter::message(QWidget *, PromptIcon icon, const QString &caption,
                                       const QString &text, PromptButtons buttons)
{
    m_prompts.push_back({Kind::Message, icon, buttons, caption, text});
    // An unexpected message fails the test and answers Ok when Ok is the only button offered,
    // Cancel otherwise.
    if (m_messageAnswers.empty()) {
        ADD_FAILURE() << "Unexpected message: " << text.toStdString();
        return buttons == PromptButtons::Ok ? PromptButton::Ok : PromptButton::Cancel;
    }
    const PromptButton answer = m_messageAnswers.front().button;
    m_messageAnswers.pop_front();
    return answer;
}

QString ScriptedPrompter::openFileName(QWidget *, const QString &caption, const QString &directory,
                                       const QString &filter)
{
    m_prompts.push_back({Kind::OpenFile,
                         PromptIcon::None,
                         PromptButtons::OkCancel,
                         caption,
                         {},
                         ExistingFile::AskToReplace,
                         directory,
                         filter});
    // Without an answer the empty path is returned, as a cancelled file dialog gives.
    if (m_openAnswers.empty()) {
        ADD_FAILURE() << "Unexpected open-file dialog: " << caption.toStdString();
        return {};
    }
    QString answer = m_openAnswers.front().path;
    m_openAnswers.pop_front();
    return answer;
}

QString ScriptedPrompter::saveFileName(QWidget *, const QString &caption, const QString &directory,
                                       const QString &filter, ExistingFile existing, QString *selectedFilter)
{
    m_prompts.push_back({Kind::SaveFile,
                         PromptIcon::None,
                         PromptButtons::OkCancel,
                         caption,
                         {},
                         existing,
                         directory,
                         filter});
    if (m_saveAnswers.empty()) {
        ADD_FAILURE() << "Unexpected save-file dialog: " << caption.toStdString();
        return {};
    }
    SaveAnswer answer = m_saveAnswers.front();
    m_saveAnswers.pop_front();
    // The caller's filter string lists types separated by ;; with empty parts dropped, so "Text
    // (*.txt);;All (*)" offers two types.
    const QStringList offered = filter.split(u";;"_s, Qt::SkipEmptyParts);
    if (!answer.filter.isEmpty() && !offered.contains(answer.filter))
        ADD_FAILURE() << "The save-file dialog " << caption.toStdString() << " does not offer "
                      << answer.filter.toStdString() << " among " << filter.toStdString();
    if (!answer.filter.isEmpty() && !selectedFilter)
        ADD_FAILURE() << "The save-file dialog " << caption.toStdString()
                      << " was answered with a file type, but its caller does not ask for one";
    // Example: with Text and All offered, no type scripted and the caller preselecting CSV, which
    // is not offered, the selection becomes Text; with nothing offered, value(0) gives an empty
    // string.
    if (selectedFilter) {
        // As the real dialog: it opens on the type asked for, or on the first one offered.
        if (!answer.filter.isEmpty())
            *selectedFilter = answer.filter;
        else if (!offered.contains(*selectedFilter))
            *selectedFilter = offered.value(0);
    }
    return answer.path;
}

int ScriptedPrompter::exec(QDialog &dialog)
{
    m_prompts.push_back(
        {Kind::Dialog, PromptIcon::None, PromptButtons::OkCancel, dialog.windowTitle(), dialog.objectName()});
    if (m_dialogAnswers.empty()) {
        ADD_FAILURE() << "Unexpected dialog: " << dialog.windowTitle().toStdString();
        return QDialog::Rejected;
    }
    // The handler is moved out before its entry is popped, since popping destroys the entry.
    auto handler = std::move(m_dialogAnswers.front().handler);
    m_dialogAnswers.pop_front();
    // A handler that closes nothing thus answers Rejected.
    dialog.setResult(QDialog::Rejected);
    return handler(dialog);
}

bool ScriptedPrompter::openDocument(const QString &path)
{
    // Documents take no scripted answer: the path is only recorded and opening always reports
    // success.
    m_prompts.push_back({Kind::Document, PromptIcon::None, PromptButtons::Ok, {}, path});
    return true;
}

} // namespace wirs::test
