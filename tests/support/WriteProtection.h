#pragma once

#include <QFileDevice>
#include <QString>

// Keeping every user, root too, from changing a file or folder in a test.
namespace kivo::test {

// Takes every write permission of the file or folder away; the permissions it had.
QFileDevice::Permissions removeWritePermissions(const QString &path);

// Marks the file or folder immutable, so that not even root may change it, or takes the
// mark away. False where the system or the process's rights allow no such mark.
bool setImmutable(const QString &path, bool on);

} // namespace kivo::test
