/*
 * Takes write permission away from a file for the object's lifetime and, if the file still stays
 * writable, tries to mark it immutable; the destructor undoes both and puts back the saved
 * permissions.
 */
#include "UnwritableFile.h"

#include "WriteProtection.h"

#include <QFile>
#include <QFileInfo>

namespace kivo::test {

UnwritableFile::UnwritableFile(const QString &file)
    : m_file(file)
    , m_permissions(removeWritePermissions(file))
{
    if (!isUnwritable())
        m_immutable = setImmutable(file, true);
}

UnwritableFile::~UnwritableFile()
{
    if (m_immutable)
        setImmutable(m_file, false);
    QFile::setPermissions(m_file, m_permissions);
}

bool UnwritableFile::isUnwritable() const
{
    return !QFileInfo(m_file).isWritable();
}

} // namespace kivo::test
