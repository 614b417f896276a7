#include "SaveOutcome.h"

namespace kivo {

SaveOutcome SaveOutcome::failure(const QString &reason)
{
    SaveOutcome outcome;
    outcome.m_failed = true;
    outcome.m_reason = reason;
    return outcome;
}

SaveOutcome SaveOutcome::kept(const KeptCopy &copy)
{
    SaveOutcome outcome = copy.notCopied ? failure(*copy.notCopied) : SaveOutcome();
    outcome.m_copies.append(copy);
    return outcome;
}

SaveOutcome SaveOutcome::copiesOnly() const
{
    SaveOutcome outcome;
    outcome.m_copies = m_copies;
    return outcome;
}

SaveOutcome &SaveOutcome::operator+=(const SaveOutcome &later)
{
    m_failed = m_failed || later.m_failed;
    if (!later.m_reason.isEmpty())
        m_reason = later.m_reason;
    m_copies.append(later.m_copies);
    return *this;
}

} // namespace kivo
