#pragma once

#include "SaveOutcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kivo {

// The data files whose latest reading by one object passed over lines that hold
// something the program cannot keep: a line without its four fields, a number out of
// range, a location beyond the twelve, a name taken twice, binary junk. Writing such a
// file again would drop those lines, so the file as it was is first copied beside it,
// once. Each object that reads its own data file (the library, a load list, the set of
// load lists) holds its own record, which the file layer reaches through it.
class UnreadLines {
public:
    // How the user learns of a copy kept aside, or one that could not be made.
    enum class Notice {
        InOutcome, // in the outcome of the save or deletion, for its command to show
        AtOnce,    // in a box of its own as soon as the copy is made or fails
    };

    explicit UnreadLines(Notice notice = Notice::InOutcome);

    // Records what the latest reading of the file found, and, when it passed over lines,
    // what the object would write right after the reading.
    void note(const QString &file, bool passedOverLines, const QByteArray &contentAsRead = {});
    // What the object would have written right after reading the file, while the file
    // holds lines that the reading passed over; nullopt for any other file. The object
    // holds no edit when it would write just that.
    std::optional<QByteArray> contentAsRead(const QString &file) const;
    // To be called before the file is replaced or deleted. When its latest reading passed
    // over lines, copies it to keptCopyName(file), with news of the copy. When the copy
    // could not be made, the outcome fails with the system's reason, and the file must
    // stay as it is.
    SaveOutcome keepBeforeChange(const QString &file);

private:
    // The name of the copy of the file: never one that the program reads as a data file.
    // A copy kept earlier is not written over: the name then carries a number.
    static QString keptCopyName(const QString &file);

    struct NotedFile {
        QString file;
        QByteArray contentAsRead;
    };

    qsizetype notedIndex(const QString &file) const;

    Notice m_notice;
    QList<NotedFile> m_files;
};

} // namespace kivo
