/*
 * Makes a file or folder unwritable for as long as the object lives. The constructor saves the
 * permissions and clears every write bit, then tries the Linux immutable flag if writing still
 * works. The destructor clears that flag first, because an immutable file's permissions cannot be
 * changed, and then restores the saved permissions.
 */
#include "WriteProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace kivo::test {

WriteProtection::WriteProtection(const QString &path, Kind kind)
    : m_path(path)
    , m_kind(kind)
    , m_permissions(QFile::permissions(path))
{
    QFile::setPermissions(path, m_permissions
                                    & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                                        | QFileDevice::WriteOther));
    if (!holds())
        m_immutable = setImmutable(path, true);
}

WriteProtection::~WriteProtection()
{
    if (m_immutable)
        setImmutable(m_path, false);
    QFile::setPermissions(m_path, m_permissions);
}

bool WriteProtection::holds() const
{
    if (m_kind == Kind::File)
        return !QFileInfo(m_path).isWritable();
    // For a folder, the check tries to create a temporary file inside it. The probe removes itself
    // when it goes out of scope.
    QTemporaryFile probe(QDir(m_path).filePath(QStringLiteral("probe")));
    return !probe.open();
}

bool WriteProtection::setImmutable(const QString &path, bool on)
{
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the immutable bit changes; the other attribute flags just read are written back as
        // they were.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
#else
    Q_UNUSED(path);
    Q_UNUSED(on);
    return false;
#endif
}

} // namespace kivo::test
