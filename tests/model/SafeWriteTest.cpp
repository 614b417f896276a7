#include "model/SafeWrite.h"
#include "model/UnreadLines.h"

#include "FileSizeLimit.h"
#include "ScriptedModalSeam.h"
#include "TempDataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <system_error>

using namespace kivo;

namespace {

QString isFolder()
{
    return QString::fromStdString(std::generic_category().message(EISDIR));
}

// Writes where a folder of the file's name stands.
SaveOutcome writeOntoAFolder(const test::TempDataFolder &folder, UnreadLines &unread)
{
    if (!QDir().mkdir(folder.filePath(QStringLiteral("Blocked.dat"))))
        return {};
    return writeFile(QStringLiteral("text"), folder.filePath(QStringLiteral("Blocked.dat")), unread);
}

// What comes after a write that failed for a reason of the system's.
enum class Later { FailsWithoutReason, Succeeds };

} // namespace

Q_DECLARE_METATYPE(Later)

class SafeWriteTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writeRefusedWhereAFolderStands();
    void failedWriteLeavesOldFileWhole();
    void laterWriteTellsOnlyItsOwnReason_data();
    void laterWriteTellsOnlyItsOwnReason();
};

void SafeWriteTest::writeRefusedWhereAFolderStands()
{
    test::TempDataFolder folder;
    test::ScriptedModalSeam seam;
    UnreadLines nothingPassedOver;
    const SaveOutcome outcome = writeOntoAFolder(folder, nothingPassedOver);
    QVERIFY(outcome.failed());
    // The data folder is there and takes files: the system says what is in the way, and
    // a save that reports the failure says it again.
    QCOMPARE(seam.messageTexts(), QStringList{isFolder()});
    QCOMPARE(outcome.reason(), isFolder());
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("Blocked.dat"))).isDir());
}

void SafeWriteTest::failedWriteLeavesOldFileWhole()
{
#ifdef Q_OS_UNIX
    test::TempDataFolder folder;
    test::ScriptedModalSeam seam;
    UnreadLines nothingPassedOver;
    const QByteArray old("0\t1\told\tp\r\n\r\n");
    QVERIFY(folder.writeBytes(QStringLiteral("Target.dat"), old));
    SaveOutcome failed;
    {
        test::FileSizeLimit limit(64);
        failed = writeFile(QString(4096, u'x'), folder.filePath(QStringLiteral("Target.dat")), nothingPassedOver);
    }
    QVERIFY(failed.failed());
    QVERIFY(seam.messages().isEmpty());
    QCOMPARE(folder.readBytes(QStringLiteral("Target.dat")), old);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Target.dat")});
    // The write stopped short at the limit; the system's reason comes with the failure,
    // and a save of many files reports it through later writes that succeed.
    QCOMPARE(failed.reason(), qt_error_string(EFBIG));
    const SaveOutcome later = writeFile(QStringLiteral("new"), folder.filePath(QStringLiteral("Target.dat")),
                                        nothingPassedOver);
    QVERIFY(!later.failed());
    const SaveOutcome both = failed + later;
    QVERIFY(both.failed());
    QCOMPARE(both.reason(), qt_error_string(EFBIG));
    QCOMPARE(later.reason(), QString());
#else
    QSKIP("needs a file size limit");
#endif
}

void SafeWriteTest::laterWriteTellsOnlyItsOwnReason_data()
{
    QTest::addColumn<Later>("later");

    QTest::newRow("a later write into a data folder that has gone") << Later::FailsWithoutReason;
    QTest::newRow("a later write that succeeds") << Later::Succeeds;
}

// The reason of an earlier failure is never taken for the reason of a later write.
void SafeWriteTest::laterWriteTellsOnlyItsOwnReason()
{
    QFETCH(Later, later);
    test::TempDataFolder folder;
    test::ScriptedModalSeam seam;
    UnreadLines nothingPassedOver;
    QCOMPARE(writeOntoAFolder(folder, nothingPassedOver).reason(), isFolder());
    const QString dataFolder = folder.path();
    if (later == Later::FailsWithoutReason)
        QVERIFY(QDir(dataFolder).removeRecursively());

    const SaveOutcome second = writeFile(QStringLiteral("text"), folder.filePath(QStringLiteral("Target.dat")),
                                         nothingPassedOver);

    QCOMPARE(second.failed(), later == Later::FailsWithoutReason);
    QCOMPARE(second.reason(), QString());
    // The opening told the user that the folder is gone.
    QStringList boxes{isFolder()};
    if (later == Later::FailsWithoutReason)
        boxes.append(QStringLiteral("Path not found"));
    QCOMPARE(seam.messageTexts(), boxes);
    QVERIFY(QDir().mkpath(dataFolder));
}

QTEST_GUILESS_MAIN(SafeWriteTest)
#include "SafeWriteTest.moc"
