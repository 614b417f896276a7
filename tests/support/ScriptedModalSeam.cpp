/*
 * Answers modal questions from per-kind FIFO queues of scripts while the object lives.
 * Construction installs the seam and keeps the one it replaced; destruction reinstalls that one,
 * so seams have to be destroyed in reverse order of creation. Each message box, dialog or file
 * dialog takes the next script of its kind; one with no script counts as unexpected.
 */
#include "ScriptedModalSeam.h"

#include <QDialog>
#include <QFileDialog>

namespace kivo::test {

namespace {

// Returns and removes the oldest script, so scripts answer in the order they were queued; nullopt
// when the queue is empty.
template <typename Script>
std::optional<Script> takeNext(std::deque<Script> &scripts)
{
    if (scripts.empty())
        return std::nullopt;
    Script script = std::move(scripts.front());
    scripts.pop_front();
    return script;
}

} // namespace

ScriptedModalSeam::ScriptedModalSeam()
    : m_replaced(ModalSeam::install(this))
{
}

ScriptedModalSeam::~ScriptedModalSeam()
{
    ModalSeam::install(m_replaced);
}

QStringList ScriptedModalSeam::messageTexts() const
{
    QStringList texts;
    for (const auto &message : m_messages)
        texts.append(message.text);
    return texts;
}

// Resets only the recorded state and the queues; the seam stays installed.
void ScriptedModalSeam::clear()
{
    m_messages.clear();
    m_journal.clear();
    m_answers.clear();
    m_messageScripts.clear();
    m_dialogScripts.clear();
    m_fileDialogScripts.clear();
    m_dialogsShown = 0;
    m_unexpected = 0;
}

Answer ScriptedModalSeam::messageBox(const MessageRequest &request)
{
    m_messages.append(request);
    // The box is noted before it is answered, so any line a message script notes comes after it in
    // the journal.
    note(QStringLiteral("box: ") + request.text);
    // Order of answers: the next message script, then the next queued answer, then Ok for an
    // Ok-only box; anything else counts as unexpected and is answered Cancel.
    if (const std::optional<MessageScript> script = takeNext(m_messageScripts))
        return (*script)(request);
    if (!m_answers.empty()) {
        const Answer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    if (request.buttons == Buttons::Ok)
        return Answer::Ok;
    ++m_unexpected;
    return Answer::Cancel;
}

int ScriptedModalSeam::execDialog(QDialog &dialog)
{
    // Counted even when no script answers, so dialogsShown includes unexpected dialogs.
    ++m_dialogsShown;
    const std::optional<DialogScript> script = takeNext(m_dialogScripts);
    if (!script) {
        ++m_unexpected;
        return QDialog::Rejected;
    }
    return (*script)(dialog);
}

std::optional<QStringList> ScriptedModalSeam::execFileDialog(QFileDialog &dialog)
{
    // File dialogs count toward the same dialogsShown total; an unscripted one is answered
    // nullopt, which means Cancel.
    ++m_dialogsShown;
    const std::optional<FileDialogScript> script = takeNext(m_fileDialogScripts);
    if (!script) {
        ++m_unexpected;
        return std::nullopt;
    }
    return (*script)(dialog);
}

} // namespace kivo::test
