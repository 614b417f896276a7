/*
 * Tests of Library, an insertion-ordered set of sound models whose keys ignore letter case, stored
 * as Library.dat in the data folder. Each test builds a Library and adds models made by the local
 * record helper. It then checks counts, order, lookups, the changed flag and the message boxes
 * that ScriptedModalSeam records. The saving tests run in a TempDataFolder and put obstacles on
 * disk: the folder removed, a folder in the file's place, a small full disk or an unwritable file.
 * They check that a failed save keeps the changed flag, leaves the file's bytes alone and reports
 * the system's reason. They also check that a later save reports only its own reason.
 */
#include "model/Factory.h"
#include "model/Library.h"
#include "platform/RuntimeError.h"

#include "model/FileProxy.h"

#include "ScriptedModalSeam.h"
#include "SmallDisk.h"
#include "TempDataFolder.h"
#include "UnwritableFile.h"

#include <QDir>
#include <QTest>

#include <cerrno>
#include <optional>
#include <system_error>

using namespace kivo;

namespace {

// Builds a model whose path comes from its name; for example "a" with tag 7 gets path
// "/sounds/a.tvs". The tag defaults to 1 for tests that do not look at tags.
ModelPtr record(const QString &name, qint32 tag = 1)
{
    return newModel(tag, name, QStringLiteral("/sounds/") + name + QStringLiteral(".tvs"));
}

// Walks the library in its stored order, so a comparison of these lists also checks order.
QStringList namesOf(const Library &library)
{
    QStringList names;
    for (const ModelPtr &model : library)
        names.append(model->name());
    return names;
}

// The text of the last box when a save finds no data folder; each save-failure test ends with it
// or with a box naming the system's reason.
const QString saveFailure = QStringLiteral("Could not save Sound Image list file\r\nKivo Rudovaz Data Path does not exist");

// The standard library's message for an errno value, so the expected texts use the platform's own
// wording.
QString systemText(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

// What stands in the way of the library file.
enum class Obstacle { FolderOfTheFileName, FullDisk, FullDiskForTheCopy, UnwritableFileAfterItsCopy };

} // namespace
Q_DECLARE_METATYPE(Obstacle)

namespace {

} // namespace

class LibraryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysIgnoreCaseButNameExistDoesNot();
    void refusesWhatTheFileCannotHold_data();
    void refusesWhatTheFileCannotHold();
    void removeKeepsOrder();
    void removeOfMissingKey();
    void lookups();
    void tagExistFindsFirstInOrder();
    void saveOnlyWhenChanged();
    void failedSaveKeepsFlagAndTriesAgain();
    void failedSaveTellsTheSystemsReason_data();
    void failedSaveTellsTheSystemsReason();
    void laterSaveTellsOnlyItsOwnReason_data();
    void laterSaveTellsOnlyItsOwnReason();
};

// nameExist compares names exactly, while keys ignore case. So "BASS" is not an existing name, yet
// adding it is refused as a duplicate in an untitled box, and the first record, with tag 1, stays
// under that key.
void LibraryTest::keysIgnoreCaseButNameExistDoesNot()
{
    test::ScriptedModalSeam seam;
    Library library;
    // A new library starts unchanged; only an accepted add sets the flag.
    QVERIFY(!library.hasChanged());
    library.add(record(QStringLiteral("bass")));
    QVERIFY(library.hasChanged());

    QVERIFY(library.nameExist(QStringLiteral("bass")));
    QVERIFY(!library.nameExist(QStringLiteral("BASS")));

    library.add(record(QStringLiteral("BASS"), 2));
    QCOMPARE(seam.messageTexts(), QStringList{QStringLiteral("Cannot have duplicate file names")});
    QCOMPARE(seam.messages().constFirst().title, QString());
    QCOMPARE(library.getCount(), 1);
    QCOMPARE(library.getModel(QStringLiteral("BASS"))->tag(), 1);
}

void LibraryTest::refusesWhatTheFileCannotHold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    // Library.dat holds tab-separated fields on CRLF lines (see saveOnlyWhenChanged), so a tab or
    // line break in the name or the path is refused before it could break a line.
    QTest::newRow("tab in name") << QStringLiteral("a\tb") << QStringLiteral("/s/a.tvs");
    QTest::newRow("line feed in name") << QStringLiteral("a\nb") << QStringLiteral("/s/a.tvs");
    QTest::newRow("carriage return in path") << QStringLiteral("ab") << QStringLiteral("/s/a\r.tvs");
    QTest::newRow("tab in path") << QStringLiteral("ab") << QStringLiteral("/s\t/a.tvs");
}

void LibraryTest::refusesWhatTheFileCannotHold()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    test::ScriptedModalSeam seam;
    Library library;

    library.add(newModel(3, name, path));

    QCOMPARE(seam.messageTexts(),
             QStringList{QStringLiteral("The name and the file path of a Sound Image cannot contain tabs or line breaks")});
    QCOMPARE(library.getCount(), 0);
    // A refused add shows a box and leaves both the count and the changed flag as they were.
    QVERIFY(!library.hasChanged());
}

void LibraryTest::removeKeepsOrder()
{
    test::TempDataFolder folder;
    test::ScriptedModalSeam seam;
    Library library;
    for (const char *name : {"a", "b", "c", "d"})
        library.add(record(QString::fromLatin1(name)));
    // Saving first clears the changed flag, so the check after the removal shows that the removal
    // itself set it.
    QVERIFY(!library.save().failed());
    // Removal finds its key regardless of case; the remaining models keep their order, and a
    // re-added one goes to the end.
    library.removeItem(QStringLiteral("B"));
    QVERIFY(library.hasChanged());
    QCOMPARE(namesOf(library), (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    library.add(record(QStringLiteral("b")));
    QCOMPARE(namesOf(library), (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d"),
                                            QStringLiteral("b")}));
    // getModel by number counts from 1, so 4 is the fourth model, the "b" just added again.
    QCOMPARE(library.getModel(4)->name(), QStringLiteral("b"));
    QVERIFY(seam.messages().isEmpty());
}

void LibraryTest::removeOfMissingKey()
{
    test::TempDataFolder folder;
    test::ScriptedModalSeam seam;
    Library library;
    library.add(record(QStringLiteral("a")));
    QVERIFY(!library.save().failed());

    // A missing key shows a box and changes nothing, not even the flag.
    library.removeItem(QStringLiteral("zz"));

    QCOMPARE(seam.messageTexts(), QStringList{QStringLiteral("File does not exist")});
    QCOMPARE(library.getCount(), 1);
    QVERIFY(!library.hasChanged());
}

void LibraryTest::lookups()
{
    Library library;
    const ModelPtr first = record(QStringLiteral("Piano"));
    library.add(first);
    library.add(record(QStringLiteral("Drums")));

    QCOMPARE(library.getModel(QStringLiteral("piano")), first);
    // getModel by number starts at 1 and throws for 0 or past the end. The persistent view starts
    // at 0 and returns a null pointer past the end instead of throwing.
    QCOMPARE(library.getModel(1), first);
    QCOMPARE(library.persistent().getModel(0), first);
    QCOMPARE(library.persistent().getModel(2), ModelPtr());
    QCOMPARE(library.persistent().count(), 2);
    QCOMPARE(library.persistent().name(), QStringLiteral("Library"));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, library.getModel(QStringLiteral("Organ")));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, library.getModel(0));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, library.getModel(3));
}

// tagExist returns the name of the first model with the tag in insertion order, or empty when none
// has it; once "two" is removed, "three" is the first with tag 9.
void LibraryTest::tagExistFindsFirstInOrder()
{
    Library library;
    library.add(record(QStringLiteral("one"), 5));
    library.add(record(QStringLiteral("two"), 9));
    library.add(record(QStringLiteral("three"), 9));
    QCOMPARE(library.tagExist(9), QStringLiteral("two"));
    QCOMPARE(library.tagExist(5), QStringLiteral("one"));
    QCOMPARE(library.tagExist(-1), QString());
    library.removeItem(QStringLiteral("two"));
    QCOMPARE(library.tagExist(9), QStringLiteral("three"));
}

void LibraryTest::saveOnlyWhenChanged()
{
    test::TempDataFolder folder;
    test::ScriptedModalSeam seam;
    Library library;
    // An unchanged library writes nothing, even when its file does not exist, so no empty
    // Library.dat appears.
    QVERIFY(!library.save().failed());
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("Library.dat"))));

    library.add(record(QStringLiteral("a"), 7));
    QVERIFY(!library.save().failed());
    QVERIFY(!library.hasChanged());
    // One line per model (a first field, then tag, name and path, all tab-separated, ending in
    // CRLF), then an empty CRLF line that ends the file.
    QCOMPARE(folder.readBytes(QStringLiteral("Library.dat")), QByteArray("0\t7\ta\t/sounds/a.tvs\r\n\r\n"));

    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("Library.dat"))));
    // After a successful save the flag is clear, so this save does not rewrite the deleted file.
    QVERIFY(!library.save().failed());
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("Library.dat"))));
    QVERIFY(seam.messages().isEmpty());
}

void LibraryTest::failedSaveKeepsFlagAndTriesAgain()
{
    test::TempDataFolder folder;
    test::ScriptedModalSeam seam;
    Library library;
    library.add(record(QStringLiteral("a")));
    const QString dataFolder = folder.path();
    // With the whole data folder gone, the save fails with two boxes. The flag stays set, so once
    // the folder is back the next save writes the file.
    QVERIFY(QDir(dataFolder).removeRecursively());

    QVERIFY(library.save().failed());

    QCOMPARE(seam.messageTexts(), (QStringList{QStringLiteral("Path not found"), saveFailure}));
    QVERIFY(library.hasChanged());

    QVERIFY(QDir().mkpath(dataFolder));
    // Clearing the seam means only the second save's boxes are checked.
    seam.clear();
    QVERIFY(!library.save().failed());
    QVERIFY(seam.messages().isEmpty());
    QVERIFY(!library.hasChanged());
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("Library.dat"))));
}

void LibraryTest::failedSaveTellsTheSystemsReason_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QStringList>("boxes");

    const QString notSaved = QStringLiteral("Could not save Sound Image list file\r\n");
    // A folder in the file's place gives the system's reason alone, then again after the standard
    // first line.
    QTest::newRow("a folder of the file's name")
        << Obstacle::FolderOfTheFileName << QStringList{systemText(EISDIR), notSaved + systemText(EISDIR)};
    QTest::newRow("a full disk") << Obstacle::FullDisk << QStringList{notSaved + systemText(ENOSPC)};
    // The file holds a line that the reading passed over, so it is copied aside first.
    QTest::newRow("a full disk for the copy of unread lines")
        << Obstacle::FullDiskForTheCopy
        << QStringList{QStringLiteral("Kivo Rudovaz could not read some lines of the file <folder>Library.dat.\r\n"
                                      "The file could not be copied to \"Library.dat.unread\" before it changes (")
                           + systemText(ENOSPC) + QStringLiteral("), so it stays as it is."),
                       notSaved + systemText(ENOSPC)};
    // The copy is made; the file itself then cannot be opened for writing. The news of
    // the copy comes first, as it was made first.
    QTest::newRow("a file that cannot be written, after its copy")
        << Obstacle::UnwritableFileAfterItsCopy
        << QStringList{QStringLiteral("Kivo Rudovaz could not read some lines of the file <folder>Library.dat. They "
                                      "cannot stay in it.\r\nThe file as it was is kept as \"Library.dat.unread\" in "
                                      "the same folder."),
                       QStringLiteral("Kivo Rudovaz data path no longer exist"), saveFailure};
}

// Builds the row's obstacle around a real save and checks the boxes in order, the kept flag, and
// that the file's bytes are left as they were.
void LibraryTest::failedSaveTellsTheSystemsReason()
{
    QFETCH(Obstacle, obstacle);
    QFETCH(QStringList, boxes);
    test::TempDataFolder folder;
    test::ScriptedModalSeam seam;
    // Only the disk rows mount a small file system over the data folder; the test is skipped where
    // one cannot be mounted.
    std::optional<test::SmallDisk> disk;
    if (obstacle == Obstacle::FullDisk || obstacle == Obstacle::FullDiskForTheCopy) {
        disk.emplace(folder.path(), 64 * 1024);
        if (!disk->isMounted())
            QSKIP("no file system of its own can be mounted here");
    }
    // The second line is no valid entry, so the reading passes over it; this is what makes the
    // save copy the file aside first.
    const QByteArray unread("0\t1\tKick\t/s/k.tvs\r\nnot an entry\r\n\r\n");
    if (obstacle == Obstacle::FolderOfTheFileName)
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("Library.dat"))));
    const bool unreadLines =
        obstacle == Obstacle::FullDiskForTheCopy || obstacle == Obstacle::UnwritableFileAfterItsCopy;
    if (unreadLines)
        QVERIFY(folder.writeBytes(QStringLiteral("Library.dat"), unread));
    Library library;
    // Loading the existing file before the add is what lets the save know of the line it could not
    // read.
    loadFromFile(library.persistent(), QString());
    library.add(record(QStringLiteral("a")));
    if (disk)
        QVERIFY(disk->fill());
    std::optional<test::UnwritableFile> unwritable;
    if (obstacle == Obstacle::UnwritableFileAfterItsCopy) {
        unwritable.emplace(folder.filePath(QStringLiteral("Library.dat")));
        if (!unwritable->isUnwritable())
            QSKIP("the library file cannot be made unwritable here");
    }

    QVERIFY(library.save().failed());

    // Joining the texts with '|' shows any difference in count, order or wording in one
    // comparison; "<folder>" becomes the temporary folder's path.
    QCOMPARE(seam.messageTexts().join(u'|'), boxes.join(u'|').replace(QStringLiteral("<folder>"), folder.path()));
    QVERIFY(library.hasChanged());
    // The file with the unread line is left byte for byte. When the copy could be made,
    // "Library.dat.unread" holds the same bytes.
    if (unreadLines)
        QCOMPARE(folder.readBytes(QStringLiteral("Library.dat")), unread);
    if (obstacle == Obstacle::UnwritableFileAfterItsCopy)
        QCOMPARE(folder.readBytes(QStringLiteral("Library.dat.unread")), unread);
}

void LibraryTest::laterSaveTellsOnlyItsOwnReason_data()
{
    QTest::addColumn<bool>("folderGone"); // else the later save succeeds
    QTest::addColumn<QStringList>("laterBoxes");

    QTest::newRow("the data folder gone") << true << QStringList{QStringLiteral("Path not found"), saveFailure};
    QTest::newRow("saved") << false << QStringList{};
}

// A save that failed for a reason of the system's leaves nothing behind that a later
// save, failing for another reason or none, would tell.
void LibraryTest::laterSaveTellsOnlyItsOwnReason()
{
    QFETCH(bool, folderGone);
    QFETCH(QStringList, laterBoxes);
    test::TempDataFolder folder;
    test::ScriptedModalSeam seam;
    Library library;
    library.add(record(QStringLiteral("a")));
    // A folder named Library.dat makes the first save fail with EISDIR, and the outcome carries
    // that system text as its reason.
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("Library.dat"))));
    const SaveOutcome first = library.save();
    QVERIFY(first.failed());
    QCOMPARE(first.reason(), systemText(EISDIR));
    const QString dataFolder = folder.path();
    // The folder is removed, then made again only for the "saved" row, so the later save either
    // finds no folder or succeeds.
    QVERIFY(QDir(dataFolder).removeRecursively());
    if (!folderGone)
        QVERIFY(QDir().mkpath(dataFolder));
    seam.clear();

    const SaveOutcome later = library.save();

    QCOMPARE(later.failed(), folderGone);
    // The later reason is empty in both rows: neither the earlier EISDIR nor a missing folder
    // leaves a system reason in it.
    QCOMPARE(later.reason(), QString());
    QCOMPARE(seam.messageTexts(), laterBoxes);
    QCOMPARE(library.hasChanged(), folderGone);
    QVERIFY(QDir().mkpath(dataFolder));
}

QTEST_GUILESS_MAIN(LibraryTest)
#include "LibraryTest.moc"
