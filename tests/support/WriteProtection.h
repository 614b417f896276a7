#pragma once

#include <QFileDevice>
#include <QString>

namespace kivo::test {

// While it lives, no user, root included, can change the file or folder: its write
// permissions are taken away and, where the process may do so (as root, whom
// permissions do not stop), it is marked immutable as well. Everything is restored
// afterwards.
class WriteProtection {
public:
    enum class Kind { File, Folder };

    WriteProtection(const QString &path, Kind kind);
    ~WriteProtection();
    WriteProtection(const WriteProtection &) = delete;
    WriteProtection &operator=(const WriteProtection &) = delete;

    // False when the file could still be written, or an entry still be made in the
    // folder; a test then cannot use it.
    bool holds() const;

private:
    // Marks the path immutable, or takes the mark away. False where the system or the
    // process's rights allow no such mark.
    static bool setImmutable(const QString &path, bool on);

    QString m_path;
    Kind m_kind;
    QFileDevice::Permissions m_permissions;
    bool m_immutable = false;
};

} // namespace kivo::test
