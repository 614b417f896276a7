#pragma once

#include "SaveOutcome.h"

#include <QByteArray>
#include <QString>

#include <filesystem>

class QFile;

// Writing a file of the data folder so that a failure leaves the file that was there
// before whole, and leaving alone a file that already holds what would be written.
namespace kivo {

class UnreadLines;

// Replaces the data file's content by the bytes and one more CR LF. On failure the file
// that was there before is left whole, and the outcome says why in the system's words
// (a full disk, say, or a folder of the file's name); it gives no reason when the data
// folder is gone or takes no file, which the opening has told the user. When the
// reading that unread recorded passed over lines of the file, the file is kept aside
// first, and when that fails, so does the write.
SaveOutcome writeContent(QByteArray content, const QString &file, UnreadLines &unread);
// Replaces the data file's content by the text and one more CR LF, as writeContent does.
SaveOutcome writeFile(const QString &strText, const QString &strFile, UnreadLines &unread);
// True when the file already holds exactly these bytes.
bool fileHolds(const std::filesystem::path &file, const QByteArray &bytes);
bool fileHolds(const QString &file, const QByteArray &bytes);
// Forces what was written to the open file onto the disk; false when that failed.
bool syncToDisk(QFile &file);

} // namespace kivo
