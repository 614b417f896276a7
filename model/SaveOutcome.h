#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kivo {

// How a save, or a deletion, of data files went: whether it failed, why in the system's
// words, and which files whose reading passed over lines were copied aside before they
// changed, or could not be. A command tells its status from it and, once it has done
// so, shows the news of those copies in one box.
class [[nodiscard]] SaveOutcome {
public:
    // A file whose reading passed over lines, and the copy of it kept before it changed.
    struct KeptCopy {
        QString file;
        QString copy;
        // Why the copy could not be made; the file then stays as it is.
        std::optional<QString> notCopied;
    };

    // Saved, with nothing kept aside.
    SaveOutcome() = default;
    // Failed; the reason is empty where the system gave none the user has not been told
    // already (as when the opening of the file said that the data folder is gone).
    static SaveOutcome failure(const QString &reason = {});
    // The news of the copy; failed when it could not be made, for that reason.
    static SaveOutcome kept(const KeptCopy &copy);

    bool failed() const noexcept { return m_failed; }
    const QString &reason() const noexcept { return m_reason; }
    const QList<KeptCopy> &copies() const noexcept { return m_copies; }
    // The copies alone, for a step whose failure is no failure of its command.
    SaveOutcome copiesOnly() const;

    // Adds the outcome of a later step of the same command: failed when either failed,
    // with the copies of both in order. A later reason stands for an earlier one, as the
    // reports have always named the last failure that gave one.
    SaveOutcome &operator+=(const SaveOutcome &later);
    friend SaveOutcome operator+(SaveOutcome earlier, const SaveOutcome &later) { return earlier += later; }

private:
    bool m_failed = false;
    QString m_reason;
    QList<KeptCopy> m_copies;
};

} // namespace kivo
