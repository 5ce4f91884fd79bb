#include "ScriptedPrompter.h"

#include <QDialog>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace wirs::test {

ScriptedPrompter::ScriptedPrompter()
{
    Prompter::setInstance(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    Prompter::setInstance(nullptr);
}

void ScriptedPrompter::answerMessage(PromptButton button)
{
    m_messageAnswers.push_back(button);
}

void ScriptedPrompter::answerOpenFile(const QString &path)
{
    m_openAnswers.push_back(path);
}

void ScriptedPrompter::answerSaveFile(const QString &path, const QString &filter)
{
    m_saveAnswers.push_back({path, filter});
}

void ScriptedPrompter::answerDialog(std::function<int(QDialog &)> handler)
{
    m_dialogAnswers.push_back(std::move(handler));
}

void ScriptedPrompter::answerDialog(std::function<void(QDialog &)> handler)
{
    m_dialogAnswers.push_back([handler = std::move(handler)](QDialog &dialog) {
        handler(dialog);
        return dialog.result();
    });
}

QStringList ScriptedPrompter::messageTexts() const
{
    QStringList texts;
    for (const Prompt &p : m_prompts)
        if (p.kind == Kind::Message)
            texts << p.text;
    return texts;
}

bool ScriptedPrompter::scriptUsed() const
{
    return m_messageAnswers.empty() && m_openAnswers.empty() && m_saveAnswers.empty() &&
           m_dialogAnswers.empty();
}

void ScriptedPrompter::clear()
{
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
    if (m_messageAnswers.empty()) {
        ADD_FAILURE() << "Unexpected message: " << text.toStdString();
        return buttons == PromptButtons::Ok ? PromptButton::Ok : PromptButton::Cancel;
    }
    const PromptButton answer = m_messageAnswers.front();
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
    if (m_openAnswers.empty()) {
        ADD_FAILURE() << "Unexpected open-file dialog: " << caption.toStdString();
        return {};
    }
    QString answer = m_openAnswers.front();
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
    const QStringList offered = filter.split(u";;"_s, Qt::SkipEmptyParts);
    if (!answer.filter.isEmpty() && !offered.contains(answer.filter))
        ADD_FAILURE() << "The save-file dialog " << caption.toStdString() << " does not offer "
                      << answer.filter.toStdString() << " among " << filter.toStdString();
    if (!answer.filter.isEmpty() && !selectedFilter)
        ADD_FAILURE() << "The save-file dialog " << caption.toStdString()
                      << " was answered with a file type, but its caller does not ask for one";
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
    auto handler = std::move(m_dialogAnswers.front());
    m_dialogAnswers.pop_front();
    dialog.setResult(QDialog::Rejected);
    return handler(dialog);
}

bool ScriptedPrompter::openDocument(const QString &path)
{
    m_prompts.push_back({Kind::Document, PromptIcon::None, PromptButtons::Ok, {}, path});
    return true;
}

} // namespace wirs::test
