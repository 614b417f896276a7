/*
 * Shared set-up for the main-window tests. A temporary root serves as HOME, and each test gets
 * fresh documents, install and system folders, an installation settings file, and a new modal
 * seam, pause recorder, library and set of load lists. A test may then write settings and a data
 * folder, and call start to build the window over the fixture's library and lists and run its
 * Form_Load. It can then drive the window through its actions or labels. setUpOnce must run before
 * setUp, and tearDown destroys the window before the library and lists it was built over.
 */
#include "WindowFixture.h"

#include "commands/ApiGlobal.h"
#include "model/Factory.h"
#include "model/Global.h"
#include "platform/MidiDevices.h"
#include "window/Installation.h"
#include "window/StandInFonts.h"

#include "CommonDialogsLibrary.h"
#include "ModalAnswerer.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kivo::test {

// The returned script first copies the dialog's title, text field, first label and parent into
// seen, when seen is given. It then clicks the named button if the dialog has one, and answers
// with the dialog's result. If no such button exists, that result is whatever the dialog already
// holds.
ScriptedModalSeam::DialogScript press(const QString &button, DialogSeen *seen)
{
    return [button, seen](QDialog &dialog) {
        if (seen != nullptr) {
            seen->title = dialog.windowTitle();
            if (const auto *text = dialog.findChild<QLineEdit *>(u"txtText"_s))
                seen->defaultAnswer = text->text();
            if (const auto *label = dialog.findChild<QLabel *>(u"lblLabel1"_s))
                seen->message = label->text();
            seen->owner = dialog.parentWidget();
        }
        if (auto *pushButton = dialog.findChild<QPushButton *>(button))
            pushButton->click();
        return dialog.result();
    };
}

void WindowFixture::setUpOnce()
{
    QVERIFY(m_root.isValid());
    m_settings.emplace();
    QVERIFY(m_settings->isValid());
    // Settings and user folders looked up through HOME then land under the temporary root.
    qputenv("HOME", QFile::encodeName(m_root.path()));
    // The window is drawn in the fonts the program draws it in, whatever the
    // machine's font configuration knows.
    useStandInFonts(standInFontFolder());
    // The devices that the machine has are listed after the ones a test puts first.
    m_realDevices = outputDeviceNames().size();
}

void WindowFixture::setUp()
{
    m_settings->clear();
    // The XDG user-dirs file points the documents folder at the test's own folder, so any lookup
    // of the documents folder finds it there.
    QFile userDirs(m_settings->userFolder() + u"/user-dirs.dirs"_s);
    QVERIFY(userDirs.open(QIODevice::WriteOnly));
    userDirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(documentsFolder()) + "\"\n");
    userDirs.close();
    // Emptied and made again, so that a data folder left by an earlier test cannot change this
    // one's start-up.
    QDir(documentsFolder()).removeRecursively();
    QVERIFY(QDir().mkpath(documentsFolder()));
    QDir(m_root.filePath(u"install"_s)).removeRecursively();
    QVERIFY(QDir().mkpath(installFolder()));
    QVERIFY(QDir().mkpath(systemFolder()));
    QVERIFY(QDir().mkpath(m_root.filePath(u"sounds"_s)));
    writeInstallation();

    // Each test gets new objects, so messages, pauses and saved entries from an earlier test are
    // not counted again.
    m_seam = std::make_unique<ScriptedModalSeam>();
    m_pauses = std::make_unique<RecordingPauses>();
    m_library = std::make_unique<Library>();
    m_lists = std::make_unique<LoadLists>();
}

void WindowFixture::tearDown()
{
    // The window goes first, since it was built over the library and lists reset below. The
    // visible-window check then catches any other window a test left open.
    m_window.reset();
    QVERIFY2(test::visibleTopLevels().isEmpty(), "a window outlived its test");
    // Any modal that the test did not script for fails the test.
    QCOMPARE(m_seam->unexpected(), 0);
    m_seam.reset();
    m_pauses.reset();
    m_lists.reset();
    m_library.reset();
}

void WindowFixture::writeInstallation(bool withPath)
{
    const QString file = m_settings->systemFile(0);
    // Passing false leaves the Path value unset, which is a start-up that the splash rejects.
    if (withPath)
        TemporarySettings::store(file, u"Path"_s, installFolder());
    TemporarySettings::store(file, u"System"_s, systemFolder());
    for (const QString &name : {installFolder() + u"kivoHelp.hlp"_s, installFolder() + u"splash.png"_s,
                                systemFolder() + kivotoolsFileName()}) {
        QFile installed(name);
        QVERIFY(installed.open(QIODevice::WriteOnly));
        installed.write("<html><body><h1>Kivo Rudovaz help contents</h1></body></html>\n");
    }
    // The start-up loads the dialogs from there.
    const QString dialogs = systemFolder() + commonDialogFileName();
    // QFile::copy does not overwrite an existing file, so an older copy is removed first.
    QFile::remove(dialogs);
    QVERIFY(QFile::copy(commonDialogsLibrary(), dialogs));
}

void WindowFixture::setPersonal(Personal personal)
{
    const QString file = m_settings->userFile();
    switch (personal) {
    case Personal::NoKey:
        break;
    // Another value is written, so the settings file exists but holds no Personal value.
    case Personal::NoValue:
        TemporarySettings::store(file, u"Show Warning"_s, u"0"_s);
        break;
    case Personal::Exact:
        TemporarySettings::store(file, u"Personal"_s, dataFolder());
        break;
    case Personal::OtherCase:
        TemporarySettings::store(file, u"Personal"_s, dataFolder().toUpper());
        break;
    case Personal::Elsewhere:
        TemporarySettings::store(file, u"Personal"_s, documentsFolder() + u"/Other/"_s);
        break;
    case Personal::Unwritable:
        // A folder where the settings file belongs cannot be written as one.
        QVERIFY(QDir().mkpath(file));
        break;
    }
}

void WindowFixture::prepareDataFolder(const QStringList &library, const QList<std::pair<QString, QStringList>> &lists)
{
    QVERIFY(QDir().mkpath(dataFolder()));
    setPersonal(Personal::Exact);
    // The data path is switched only while the library and lists are saved, so that they land in
    // the data folder; the earlier path is put back afterwards.
    const QString previous = dataPath();
    setDataPath(dataFolder());
    Library files;
    // Models are tagged from 1 in library order, so {"Alpha", "Beta"} become tags 1 and 2.
    int tag = 0;
    for (const QString &name : library) {
        QFile sound(soundPath(name));
        QVERIFY(sound.open(QIODevice::WriteOnly));
        sound.write(soundContent(name));
        files.add(newModel(++tag, name, soundPath(name)));
    }
    QVERIFY(!files.save().failed());
    LoadLists saved;
    for (const auto &[listName, locations] : lists) {
        QString name = listName;
        const LoadListPtr list = newLoadList(name);
        // A name's index in the list is its location, and an empty name leaves that location free.
        // For example, {"", "Alpha"} puts Alpha at location 1 only.
        for (int location = 0; location < locations.size(); ++location) {
            if (!locations[location].isEmpty())
                list->add(location, files.getModel(locations[location]));
        }
        saved.addLoadList(list);
    }
    QVERIFY(!saved.saveAll().failed());
    setDataPath(previous);
}

bool WindowFixture::start(const QStringList &devices, const QString &commandLine)
{
    m_window = std::make_unique<frmKivo>(*m_library, *m_lists);
    m_window->setCommandLine(commandLine);
    auto &deviceBox = control<QComboBox>(u"cboDevice"_s);
    // The test's devices are in the box before Form_Load runs, with none of them chosen yet.
    deviceBox.addItems(devices);
    deviceBox.setCurrentIndex(-1);
    return m_window->Form_Load();
}

void WindowFixture::activate()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void WindowFixture::invoke(const QString &name)
{
    // A named action is triggered directly. Otherwise a label of that name is clicked at its
    // centre, so an 80×20 label is clicked at (40, 10).
    if (auto *action = m_window->findChild<QAction *>(name)) {
        action->trigger();
        return;
    }
    auto &box = control<QLabel>(name);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(box.width() / 2, box.height() / 2));
}

QByteArray WindowFixture::soundContent(const QString &) const
{
    // Every sound gets the same 64 bytes, whatever its name.
    return QByteArray(64, 'x');
}

bool WindowFixture::writeSoundFile(const QString &path) const
{
    const QFileInfo info(path);
    const QByteArray content = soundContent(info.completeBaseName());
    QFile sound(path);
    // Stops at the first step that fails: making the folder, opening the file, or writing all of
    // the content.
    return QDir().mkpath(info.path()) && sound.open(QIODevice::WriteOnly) && sound.write(content) == content.size();
}

} // namespace kivo::test
