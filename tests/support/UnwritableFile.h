#pragma once

#include <QFileDevice>
#include <QString>

namespace kivo::test {

// While it lives, the file can be read but neither written nor replaced, for any user:
// its write permissions are taken away and, where the process may do so (as root, whom
// permissions do not stop), it is marked immutable as well. Everything is restored
// afterwards.
class UnwritableFile {
public:
    explicit UnwritableFile(const QString &file);
    ~UnwritableFile();
    UnwritableFile(const UnwritableFile &) = delete;
    UnwritableFile &operator=(const UnwritableFile &) = delete;

    // False when the file could still be written to; a test then cannot use it.
    bool isUnwritable() const;

private:
    QString m_file;
    QFileDevice::Permissions m_permissions;
    bool m_immutable = false;
};

} // namespace kivo::test
