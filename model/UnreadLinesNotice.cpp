#include "UnreadLinesNotice.h"

#include "Global.h"
#include "SaveOutcome.h"
#include "platform/LineBreak.h"
#include "platform/ModalSeam.h"

#include <QList>
#include <QStringList>

namespace kivo {

namespace {

using News = SaveOutcome::KeptCopy;

QString unreadText(const QString &file)
{
    return QStringLiteral("Kivo Rudovaz could not read some lines of the file ") + file + u'.';
}

QString oneFileText(const News &news)
{
    const QString copyName = getFileName(news.copy);
    if (news.notCopied)
        return unreadText(news.file) + lineBreak() + QStringLiteral("The file could not be copied to \"") + copyName
            + QStringLiteral("\" before it changes (") + *news.notCopied + QStringLiteral("), so it stays as it is.");
    return unreadText(news.file) + QStringLiteral(" They cannot stay in it.") + lineBreak()
        + QStringLiteral("The file as it was is kept as \"") + copyName + QStringLiteral("\" in the same folder.");
}

QString folderOf(const QString &file)
{
    return file.left(lastSeparatorIndex(file) + 1);
}

// The folder of every file, when they share one, as the files of the data folder do;
// empty otherwise.
QString sharedFolder(const QList<News> &news)
{
    const QString folder = folderOf(news.constFirst().file);
    for (const News &one : news) {
        if (folderOf(one.file) != folder)
            return {};
    }
    return folder;
}

// One short line for each file, so that a box that names many still fits on the screen.
QString lineOf(const News &news, const QString &folder)
{
    const QString file = folder.isEmpty() ? news.file : news.file.mid(folder.size());
    const QString copyName = getFileName(news.copy);
    if (news.notCopied)
        return file + QStringLiteral(": could not be copied to \"") + copyName + QStringLiteral("\" (") + *news.notCopied
            + QStringLiteral("), so it stays as it is");
    return file + QStringLiteral(": kept as it was as \"") + copyName + u'"';
}

} // namespace

void showUnreadLinesNotice(const SaveOutcome &outcome)
{
    const QList<News> &news = outcome.copies();
    if (news.isEmpty())
        return;
    if (news.size() == 1) {
        msgBox(oneFileText(news.constFirst()));
        return;
    }
    const QString folder = sharedFolder(news);
    QStringList lines;
    for (const News &one : news)
        lines.append(lineOf(one, folder));
    const QString where = folder.isEmpty() ? QString() : QStringLiteral(" in ") + folder;
    msgBox(QStringLiteral("Kivo Rudovaz could not read some lines of these files") + where
           + QStringLiteral(", which cannot stay in them. Each copy is in the same folder as its file:") + lineBreak()
           + lineBreak() + lines.join(lineBreak()));
}

} // namespace kivo
