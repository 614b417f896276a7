/*
 * Makes a folder unwritable while the object lives: it removes the write permissions, and if a
 * probe file can still be created it also marks the folder immutable; the destructor first clears
 * the immutable mark and then puts back the saved permissions.
 */
#include "ReadOnlyFolder.h"

#include "WriteProtection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace kivo::test {

ReadOnlyFolder::ReadOnlyFolder(const QString &folder)
    : m_folder(folder)
    , m_permissions(removeWritePermissions(folder))
{
    if (!isReadOnly())
        m_immutable = setImmutable(folder, true);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_immutable)
        setImmutable(m_folder, false);
    QFile::setPermissions(m_folder, m_permissions);
}

bool ReadOnlyFolder::isReadOnly() const
{
    QTemporaryFile probe(QDir(m_folder).filePath(QStringLiteral("probe")));
    return !probe.open();
}

} // namespace kivo::test
