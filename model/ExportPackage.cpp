/*
 * Builds and checks export packages. writePackage stages a copy of each existing sound image under
 * a name from CopyNames, then the export file whose entries name those copies, and commits them
 * together through PackageFiles. On failure it takes everything back and removes a folder made for
 * the package. On the import side, packageFault and exportFileLines read an export file line by
 * line through FileShell::decodeLines and parseEntry: the first finds the first entry whose file
 * leads out of the folder or is missing, and the second counts the entries an import takes and
 * lists the lines it passes over. staysInPackage resolves links on both sides before comparing
 * paths.
 */
#include "ExportPackage.h"

#include "CopyNames.h"
#include "DataFileFormat.h"
#include "DiskFiles.h"
#include "FileShell.h"
#include "Global.h"
#include "LoadList.h"
#include "PackageFiles.h"
#include "platform/LineBreak.h"
#include "platform/ModalSeam.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kivo {

namespace {

QString renamedCopiesText(const QStringList &renamed)
{
    return QStringLiteral("These Sound Image files have the file name of another file of the list, so their copies "
                          "in the package have names of their own:")
        + lineBreak() + renamed.join(lineBreak());
}

// True when folder's components form a leading part of path's components and path has at least one
// more; folder /a/b gives true for /a/b/c but false for /a/b itself and for /a/bc, as whole
// components are compared.
bool isWithin(const std::filesystem::path &path, const std::filesystem::path &folder)
{
    const auto [folderEnd, pathPart] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end() && pathPart != path.end();
}

// Where the path leads once every link on the way is followed, as far as it exists.
std::optional<std::filesystem::path> resolved(const std::filesystem::path &path)
{
    std::error_code error;
    // weakly_canonical follows links in the part that exists and appends the rest as written, so a
    // file not yet present still gets a path; any error gives nullopt, which staysInPackage treats
    // as outside.
    std::filesystem::path result = std::filesystem::weakly_canonical(path, error);
    if (error)
        return std::nullopt;
    return result;
}

} // namespace

FolderState ensureFolder(const QString &strPath)
{
    if (QFileInfo(strPath).isDir())
        return FolderState::Existing;
    // mkdir makes only the last level; of its failures, only a missing parent is reported here,
    // and any other returns Missing without a message.
    if (QDir().mkdir(strPath))
        return FolderState::Created;
    if (!QFileInfo(QFileInfo(strPath).absolutePath()).isDir())
        msgBox(RuntimeError(ErrorNumber::PathNotFound).description());
    return FolderState::Missing;
}

std::optional<PackageFault> packageFault(const QString &strFile)
{
    const QString folder = folderOf(strFile);
    // Lines that parse to no entry are skipped; the Outside check comes first, so an entry that
    // leads out of the folder is reported as Outside even when its file is also absent.
    for (const FileShell::Line &line : FileShell::decodeLines(quietlyRead(strFile))) {
        const std::optional<Entry> entry = parseEntry(line);
        if (!entry)
            continue;
        const ModelPtr record = recordOf(*entry, folder);
        if (!staysInPackage(folder, entry->file, *record))
            return PackageFault{PackageFault::Kind::Outside, entry->file.toString()};
        if (!regularFileExists(*record))
            return PackageFault{PackageFault::Kind::Missing, entry->file.toString()};
    }
    return std::nullopt;
}

bool staysInPackage(const QString &folder, QStringView file, const Model &record)
{
    // An empty or absolute file field is refused before any path is resolved.
    if (file.isEmpty() || QDir::isAbsolutePath(file.toString()))
        return false;
    const std::filesystem::path path = fileSystemPath(record);
    std::error_code error;
    // A link whose target is missing names no file, wherever it points.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))
        && !std::filesystem::exists(path, error))
        return false;
    // Both sides are resolved, so a package folder reached through a link still compares with
    // files resolved through that same link.
    const auto realFolder = resolved(fileSystemPath(QDir::cleanPath(folder)));
    const auto realPath = resolved(path);
    return realFolder && realPath && isWithin(*realPath, *realFolder);
}

ExportFileLines exportFileLines(const QString &strFile)
{
    ExportFileLines result;
    QSet<qint16> taken;
    const QList<FileShell::Line> lines = FileShell::decodeLines(quietlyRead(strFile));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const FileShell::Line &line = lines.at(i);
        // Blank lines are neither counted nor reported.
        if (isBlank(line.text))
            continue;
        const std::optional<Entry> entry = parseEntry(line);
        const auto passOver = [&result, i, &entry](const QString &reason) {
            result.passedOver.append(PassedOverLine{i + 1, entry ? entry->name.toString() : QString(), reason});
        };
        if (!entry) {
            passOver(QStringLiteral("it is no Sound Image entry"));
        } else if (entry->index < 0 || entry->index >= LoadList::locationCount) {
            passOver(QStringLiteral("Cannot add Sound Image at this index"));
        } else if (taken.contains(entry->index)) {
            passOver(QStringLiteral("location ") + QString::number(entry->index + 1)
                     + QStringLiteral(" holds the Sound Image of an earlier line"));
        } else {
            taken.insert(entry->index);
            ++result.entries;
        }
    }
    return result;
}

SaveOutcome writePackage(const IPersistToFile &obj, const QString &strDest, const QString &strExportFile, bool folderIsNew)
{
    PackageFiles package(strDest);
    CopyNames names(strExportFile);
    // max keeps a negative count from sizing the vector; a slot stays empty for a null or missing
    // model, and entryLines below writes only the entries whose slot holds a name.
    std::vector<std::optional<QByteArray>> copyNames(static_cast<std::size_t>(std::max(obj.count(), 0)));
    QStringList renamed;
    bool written = true;
    // The loop stops at the first copy that cannot be staged.
    for (int i = 0; i < obj.count() && written; ++i) {
        const ModelPtr model = obj.getModel(i);
        if (!model)
            continue;
        if (!regularFileExists(*model)) {
            msgBox(QStringLiteral("File: ") + model->path() + QStringLiteral(" does not exist") + lineBreak()
                   + QStringLiteral("File will not be added to exported list"));
            continue;
        }
        const QByteArray name = names.take(*model);
        // A name that differs from the source file's own name is listed, so the user learns which
        // copies were renamed.
        if (name != fileNameBytes(*model))
            renamed.append(model->path() + QStringLiteral(" as ") + FileShell::decode(name));
        copyNames[static_cast<std::size_t>(i)] = name;
        written = package.stageCopy(*model, name);
    }
    const QByteArray exportFile = entryLines(
        obj, [&copyNames](int i, const Model &) { return copyNames[static_cast<std::size_t>(i)].has_value(); },
        [&copyNames](int i, const Model &, EntryBytes &content) { content.put(*copyNames[static_cast<std::size_t>(i)]); });
    // The export file is staged only when every copy was, and commit comes last, so nothing
    // replaces the package before all files are written.
    written = written && package.stage(FileShell::encode(strExportFile), fileBytes(exportFile));
    if (written && package.commit()) {
        if (!renamed.isEmpty())
            msgBox(renamedCopiesText(renamed));
        return {};
    }
    package.takeBack();
    if (folderIsNew) {
        // A copy is passed because removeFolder chops a trailing separator from its argument.
        QString folder = strDest;
        removeFolder(folder);
    }
    msgBox(QStringLiteral("Your Load List cannot be copied") + lineBreak() + QStringLiteral("Please try again"),
           Buttons::Ok, Icon::Information, QStringLiteral("Error Copying Files"));
    return SaveOutcome::failure();
}

void removeFolder(QString &strPath)
{
    // Only one separator is chopped; a path that is not a folder returns without a message.
    if (!strPath.isEmpty() && isPathSeparator(strPath.back()))
        strPath.chop(1);
    if (!QFileInfo(strPath).isDir())
        return;
    if (!QDir(strPath).removeRecursively())
        msgBox(RuntimeError(ErrorNumber::PathFileAccess).description());
}

} // namespace kivo
