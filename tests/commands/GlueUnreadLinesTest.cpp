// Where the facade tells of data files whose reading passed over lines and that a
// command copied aside before they changed, or could not: one box for the command,
// naming every such file, at the place the command has always shown it.
#include "commands/Glue.h"
#include "model/FileProxy.h"
#include "model/Library.h"
#include "model/LoadLists.h"
#include "platform/ModalSeam.h"

#include "FileSizeLimit.h"
#include "GlueFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <functional>
#include <optional>
#include <system_error>

using namespace kivo;

namespace {

using Command = std::function<void(Glue &)>;

// Lines that no reading takes: a 13th location in a list, a name with a tab in the list
// of lists.
const QByteArray thirteenth("12\t2\tSnare\t/s/s.tvs\r\n");
const QByteArray nameWithTab("A\tB\r\n");

struct Fixture : test::GlueFixture {
    // A library with "a", the lists Live and Last Loaded holding it, and the list of
    // lists, read as at start-up; extra goes into Live.dat and list of lists, each, where
    // the reading passes over it.
    bool start(const QByteArray &listOfListsExtra)
    {
        const QByteArray entry = "0\t1\ta\t" + soundPath(QStringLiteral("a")).toUtf8() + "\r\n";
        if (!writeSound(QStringLiteral("a")) || !write(QStringLiteral("Library.dat"), entry + "\r\n")
            || !write(QStringLiteral("Live.dat"), entry + thirteenth + "\r\n")
            || !write(QStringLiteral("Last Loaded.dat"), entry + "\r\n")
            || !write(QStringLiteral("ListOfLL.kvl"), "Live\r\nLast Loaded\r\n" + listOfListsExtra + "\r\n"))
            return false;
        loadFromFile(library.persistent(), QString());
        loadListOfLoadLists(lists);
        glue.loadAllLoadLists();
        glue.setActiveLL(QStringLiteral("Live"));
        // The journal keeps the status texts and the boxes in the order the user sees them.
        listener.onUpdateStatusBar = [this](const QString &text) { seam.note(QStringLiteral("status: ") + text); };
        return lists.getCount() == 2;
    }
    bool write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(dataFile(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
};

QString kept(const QString &file)
{
    return file + QStringLiteral(": kept as it was as \"") + file + QStringLiteral(".unread\"");
}

QString fileTooLarge()
{
    return QString::fromStdString(std::generic_category().message(EFBIG));
}

QString notCopiedLine(const QString &file)
{
    return file + QStringLiteral(": could not be copied to \"") + file + QStringLiteral(".unread\" (") + fileTooLarge()
        + QStringLiteral("), so it stays as it is");
}

QString notCopied(const QString &file)
{
    return QStringLiteral("box: Kivo Rudovaz could not read some lines of the file <folder>") + file
        + QStringLiteral(".\r\nThe file could not be copied to \"") + file
        + QStringLiteral(".unread\" before it changes (") + fileTooLarge() + QStringLiteral("), so it stays as it is.");
}

// The one box that names the files, in the order in which they were kept aside.
QString oneBox(const QStringList &lines)
{
    return QStringLiteral("box: Kivo Rudovaz could not read some lines of these files in <folder>, which cannot stay "
                          "in them. Each copy is in the same folder as its file:\r\n\r\n")
        + lines.join(QStringLiteral("\r\n"));
}

QStringList withFolder(QStringList lines, const QString &folder)
{
    return lines.replaceInStrings(QStringLiteral("<folder>"), folder);
}

} // namespace

Q_DECLARE_METATYPE(Command)

class GlueUnreadLinesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneBoxAtTheCommandsPlace_data();
    void oneBoxAtTheCommandsPlace();
    void importThatCannotBeSavedTellsEveryAttempt();
};

void GlueUnreadLinesTest::oneBoxAtTheCommandsPlace_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QStringList>("journal");

    const QString live = QStringLiteral("Live.dat");
    const QString names = QStringLiteral("ListOfLL.kvl");
    const QString both = oneBox({kept(live), kept(names)});

    QTest::newRow("save all") << Command([](Glue &glue) { QVERIFY(!glue.saveAll()); })
                              << QStringList{QStringLiteral("status:  All of your Load Lists has been saved"), both};
    QTest::newRow("save the list") << Command([](Glue &glue) { QVERIFY(!glue.saveLL()); })
                                   << QStringList{QStringLiteral("status:  Your Load List has been saved"), both};
    QTest::newRow("remove") << Command([](Glue &glue) {
        glue.removeLL(QStringLiteral("Live"), static_cast<int>(Answer::Yes));
    }) << QStringList{QStringLiteral("status:  Load List removed!"), both};
    // The list of lists is written under the new name before the old file goes.
    QTest::newRow("rename") << Command([](Glue &glue) { glue.renameLL(QStringLiteral("Gig"), QStringLiteral("Live")); })
                            << QStringList{oneBox({kept(names), kept(live)}),
                                           QStringLiteral("status:  Your Load List has been saved")};
    QTest::newRow("create") << Command([](Glue &glue) { glue.createLL(QStringLiteral("New")); })
                            << QStringList{both, QStringLiteral("status:  Your new Load List is ready to go!")};
    // An edit of "Last Loaded" goes to a new copy, which saves every list first.
    QTest::newRow("edit of Last Loaded") << Command([](Glue &glue) {
        glue.setActiveLL(QStringLiteral("Last Loaded"));
        glue.addToLL(QStringLiteral("a"), 3);
    }) << QStringList{both, QStringLiteral("status:  Sound image added to Untitled1")};
}

void GlueUnreadLinesTest::oneBoxAtTheCommandsPlace()
{
    QFETCH(Command, command);
    QFETCH(QStringList, journal);
    Fixture f;
    QVERIFY(f.start(nameWithTab));

    command(f.glue);

    QCOMPARE(f.seam.journal(), withFolder(journal, f.dataFolder()));
    const QStringList copies = QDir(f.dataFolder()).entryList({QStringLiteral("*.unread")}, QDir::Files, QDir::Name);
    QCOMPARE(copies, (QStringList{QStringLiteral("ListOfLL.kvl.unread"), QStringLiteral("Live.dat.unread")}));
}

// An import whose list cannot be saved takes the list out again; each attempt to write
// the list of lists tells that it could not be copied aside, the last one too.
void GlueUnreadLinesTest::importThatCannotBeSavedTellsEveryAttempt()
{
#ifdef Q_OS_UNIX
    Fixture f;
    // Too large to be copied under the limit below, which the list files stay within.
    QVERIFY(f.start(QByteArray(8192, 'x') + '\t' + "\r\n"));
    const QString package = f.dir.path() + QStringLiteral("/Gig/");
    QVERIFY(QDir().mkpath(package));
    QFile sound(package + QStringLiteral("kick.tvs"));
    QVERIFY(sound.open(QIODevice::WriteOnly) && sound.write("tvs") == 3);
    sound.close();
    QFile exportFile(package + QStringLiteral("Gig.kxf"));
    QVERIFY(exportFile.open(QIODevice::WriteOnly) && exportFile.write("0\t5\tKick\tkick.tvs\r\n") > 0);
    exportFile.close();
    {
        test::FileSizeLimit limit(4096);
        f.glue.importLL(exportFile.fileName(), QStringLiteral("Gig"));
    }

    const QString names = QStringLiteral("ListOfLL.kvl");
    const QString notSaved = QStringLiteral("status:  Your Load Lists could not be saved");
    QCOMPARE(f.seam.journal(),
             withFolder({oneBox({kept(QStringLiteral("Live.dat")), notCopiedLine(names)}),
                         notSaved, notSaved, notCopied(names), notCopied(names),
                         QStringLiteral("status:  File import failed!")},
                        f.dataFolder()));
    QCOMPARE(f.lists.getLoadList(QStringLiteral("Gig")), LoadListPtr());
#else
    QSKIP("needs a file size limit");
#endif
}

QTEST_MAIN(GlueUnreadLinesTest)
#include "GlueUnreadLinesTest.moc"
