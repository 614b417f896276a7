/*
 * Tests the splash form on its own. Each test writes the installation's Path and System settings
 * into a temporary settings file, and may make their folders and files inside a fresh temporary
 * folder. It then runs the splash's checks under a scripted modal seam. The results checked are
 * the value returned, the status texts the status label painted, the pauses asked for, and the
 * message boxes shown. A seam whose first box throws shows that a failure while reporting ends the
 * start as well. One more test checks the form's fixed look.
 */
#include "window/Installation.h"
#include "window/frmSplash.h"

#include "FormControls.h"
#include "ModalAnswerer.h"
#include "RecordingPauses.h"
#include "ScriptedModalSeam.h"
#include "TemporarySettings.h"
#include "platform/RuntimeError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace kivo;
using namespace Qt::StringLiterals;
using kivo::test::control;
using kivo::test::RecordingPauses;
using kivo::test::ScriptedModalSeam;
using kivo::test::TemporarySettings;
using kivo::test::visibleTopLevels;

namespace {

// Where a setting of the installation points.
enum class Folder { NoValue, Missing, Present };

// The statuses of the splash's checks, in the order the checks run. The statuses shown tell how
// far the splash got before it stopped.
const QString registryStatus = u"Checking registry..."_s;
const QString pathStatus = u"Checking application path..."_s;
const QString ocxStatus = u"Checking required OCX file..."_s;
const QString dllStatus = u"Checking required DLL file..."_s;
const QString helpStatus = u"Checking required help file..."_s;

// Records each text that the status line shows when it is painted, so the test
// sees what the user saw, in order.
class StatusRecorder : public QObject {
public:
    explicit StatusRecorder(QLabel &status)
        : m_status(status)
    {
        // The recorder filters the label's own events, so it sees each paint of the status line.
        status.installEventFilter(this);
    }
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only painted texts count, and a repeated paint of the same text is recorded once. A text
        // that is replaced before it is painted is never recorded.
        if (event->type() == QEvent::Paint && (shown.isEmpty() || shown.last() != m_status.text()))
            shown.append(m_status.text());
        // Events are passed on, never swallowed, so the label still paints.
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel &m_status;
};

// Creates the files (a name ending with "/" is a folder); false when one failed.
bool createFiles(const QString &folder, const QStringList &names)
{
    // Names are appended to folder directly, so folder must end with a separator.
    if (!QDir().mkpath(folder))
        return false;
    for (const QString &name : names) {
        if (name.endsWith(u'/')) {
            // "artwork/" makes the folder artwork. A folder that already exists makes this fail.
            if (!QDir(folder).mkdir(name.chopped(1)))
                return false;
            continue;
        }
        QFile file(folder + name);
        // Each file gets one byte, so no created file is empty.
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
            return false;
    }
    return true;
}

// The first box cannot be shown: the failure that the splash must catch and report.
class FailingFirstBox final : public ModalSeam {
public:
    // Installs itself in place of the current seam and keeps that seam, so the destructor can put
    // it back.
    FailingFirstBox() : m_replaced(ModalSeam::install(this)) {}
    ~FailingFirstBox() override { ModalSeam::install(m_replaced); }
    FailingFirstBox(const FailingFirstBox &) = delete;
    FailingFirstBox &operator=(const FailingFirstBox &) = delete;

    QStringList shown;

    Answer messageBox(const MessageRequest &request) override
    {
        // Only the first box throws; every later box is recorded as its title followed by its
        // text.
        if (!m_failed) {
            m_failed = true;
            throw RuntimeError(ErrorNumber::Other, u"Out of window resources"_s);
        }
        shown << request.title << request.text;
        return Answer::Ok;
    }
    // Any dialog ends at once with result 0.
    int execDialog(QDialog &) override { return 0; }

private:
    ModalSeam *m_replaced;
    bool m_failed = false;
};

} // namespace

Q_DECLARE_METATYPE(Folder)

class frmSplashTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void checks_data();
    void checks();
    void aFailureIsReportedAndStopsTheStart_data();
    void aFailureIsReportedAndStopsTheStart();
    void presentation();

private:
    // Stores the setting as the installation writes it: the folder with its separator.
    bool install(const QString &valueName, Folder kind, const QStringList &files);

    // Kept in optionals so they can be made again: the settings once for the whole test case, and
    // the folders and pauses again for each test.
    std::optional<TemporarySettings> m_settings;
    std::optional<QTemporaryDir> m_folders;
    std::optional<RecordingPauses> m_pauses;
};

void frmSplashTest::initTestCase()
{
    m_settings.emplace();
    QVERIFY(m_settings->isValid());
}

void frmSplashTest::init()
{
    m_settings->clear();
    // Emplacing replaces the previous temporary folder, which QTemporaryDir removes with its
    // contents.
    m_folders.emplace();
    QVERIFY(m_folders->isValid());
    // A new recorder, so asked() lists only this test's pauses.
    m_pauses.emplace();
}

void frmSplashTest::cleanup()
{
    m_pauses.reset();
    // Checked after the splash of the test has gone out of scope.
    QVERIFY2(visibleTopLevels().isEmpty(), "a window outlived its test");
}

bool frmSplashTest::install(const QString &valueName, Folder kind, const QStringList &files)
{
    // The folder is named after the value, so Path becomes <temporary folder>/Path/ with its
    // trailing separator.
    const QString folder = m_folders->filePath(valueName) + QDir::separator();
    switch (kind) {
    // Nothing is made and no value is stored.
    case Folder::NoValue:
        return true;
    case Folder::Missing:
        // The value is stored, but the folder it names is never made.
        break;
    case Folder::Present:
        if (!createFiles(folder, files))
            return false;
        break;
    }
    TemporarySettings::store(m_settings->systemFile(0), valueName, folder);
    return true;
}

void frmSplashTest::checks_data()
{
    QTest::addColumn<Folder>("path");
    QTest::addColumn<QStringList>("installFiles");
    QTest::addColumn<Folder>("system");
    QTest::addColumn<QStringList>("systemFiles");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QStringList>("messages"); // title, then text, for each box
    QTest::addColumn<bool>("passed");

    const QString ocx = commonDialogFileName();
    const QString dll = kivotoolsFileName();
    const QStringList help{u"kivoHelp.hlp"_s};
    const QStringList both{ocx, dll};
    const QStringList allStatuses{registryStatus, pathStatus, ocxStatus, dllStatus, helpStatus};
    // Two boxes follow each other: the notice that the program moved, then the advice to
    // reinstall.
    const QStringList moved{programTitle(), u"The location of the application has been moved"_s, programTitle(),
                            u"Consider uninstalling your old version, then reinstall again"_s};
    const QStringList ocxMissing{programTitle(), u"OCX file is missing or unregistered"_s};
    const QStringList none;

    QTest::newRow("all in place") << Folder::Present << help << Folder::Present << both << allStatuses << none
                                  << true;
    // The checks must find the files whatever the letter case of their names.
    QTest::newRow("names in other letter case")
        << Folder::Present << QStringList{u"KIVOHELP.HLP"_s} << Folder::Present
        << QStringList{ocx.toUpper(), dll.toUpper()} << allStatuses << none << true;
    QTest::newRow("no Path value")
        << Folder::NoValue << help << Folder::Present << both << QStringList{registryStatus}
        << QStringList{u"Invalid File Path"_s,
                       u"Application entry is invalid\r\nPlease try again or reinstall your application"_s}
        << false;
    QTest::newRow("install folder missing") << Folder::Missing << help << Folder::Present << both
                                            << QStringList{registryStatus, pathStatus} << moved << false;
    QTest::newRow("install folder empty") << Folder::Present << none << Folder::Present << both
                                          << QStringList{registryStatus, pathStatus} << moved << false;
    // A hidden file and a subfolder do not count as the installation's files.
    QTest::newRow("install folder with only a hidden file and a folder")
        << Folder::Present << QStringList{u".kivoHelp.hlp"_s, u"artwork/"_s} << Folder::Present << both
        << QStringList{registryStatus, pathStatus} << moved << false;
    QTest::newRow("no common dialogs") << Folder::Present << help << Folder::Present << QStringList{dll}
                                       << QStringList{registryStatus, pathStatus, ocxStatus} << ocxMissing
                                       << false;
    QTest::newRow("common dialogs hidden")
        << Folder::Present << help << Folder::Present << QStringList{u"."_s + ocx, dll}
        << QStringList{registryStatus, pathStatus, ocxStatus} << ocxMissing << false;
    QTest::newRow("no kivotools") << Folder::Present << help << Folder::Present << QStringList{ocx}
                                  << QStringList{registryStatus, pathStatus, ocxStatus, dllStatus}
                                  << QStringList{programTitle(), u"DLL file is missing or invalid"_s} << false;
    QTest::newRow("kivotools is a folder")
        << Folder::Present << help << Folder::Present << QStringList{ocx, dll + u'/'}
        << QStringList{registryStatus, pathStatus, ocxStatus, dllStatus}
        << QStringList{programTitle(), u"DLL file is missing or invalid"_s} << false;
    // With no System value, the check for the dialogs' file is the first to fail, so the kivotools
    // check never runs.
    QTest::newRow("no System value") << Folder::Present << help << Folder::NoValue << both
                                     << QStringList{registryStatus, pathStatus, ocxStatus} << ocxMissing
                                     << false;
    // A missing help file only warns: the box is shown and the splash still passes.
    QTest::newRow("no help file") << Folder::Present << QStringList{u"readme.txt"_s} << Folder::Present << both
                                  << allStatuses
                                  << QStringList{programTitle(), u"Help file is missing or invalid"_s} << true;
}

void frmSplashTest::checks()
{
    QFETCH(Folder, path);
    QFETCH(QStringList, installFiles);
    QFETCH(Folder, system);
    QFETCH(QStringList, systemFiles);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, messages);
    QFETCH(bool, passed);

    // Both values are stored before the splash exists, so its checks read them.
    QVERIFY(install(u"Path"_s, path, installFiles));
    QVERIFY(install(u"System"_s, system, systemFiles));
    // The seam is made before the splash, so every box the splash shows goes through it.
    ScriptedModalSeam seam;
    frmSplash splash;
    StatusRecorder status(control<QLabel>(splash, u"lblStatus"_s));
    QStringList seenMessages;

    const bool result = splash.showSplash();

    QCOMPARE(result, passed);
    // "Status" is the label's first text, painted before any check runs.
    QCOMPARE(status.shown, QStringList{u"Status"_s} + statuses);
    // Each status stays a moment, so that it can be read.
    QCOMPARE(m_pauses->asked(), QList<std::chrono::milliseconds>(statuses.size(), std::chrono::milliseconds(150)));
    for (const MessageRequest &message : seam.messages()) {
        QCOMPARE(message.buttons, Buttons::Ok);
        QCOMPARE(message.icon, Icon::None);
        // A box with no title is listed under the program's title, so each row can name that title
        // whether or not the splash sets it.
        seenMessages << (message.title.isEmpty() ? programTitle() : message.title) << message.text;
    }
    QCOMPARE(seenMessages, messages);
    QCOMPARE(seam.unexpected(), 0);
}

void frmSplashTest::aFailureIsReportedAndStopsTheStart_data()
{
    QTest::addColumn<Folder>("path");

    // With no Path value, the first check's box is the one that throws.
    QTest::newRow("while stopping") << Folder::NoValue;
    // With the install folder present, every check runs up to the help file's box, and that box
    // throws.
    QTest::newRow("while going on") << Folder::Present;
}

void frmSplashTest::aFailureIsReportedAndStopsTheStart()
{
    QFETCH(Folder, path);

    // With the help file missing, the last check's box is the one that fails.
    QVERIFY(install(u"Path"_s, path, {u"readme.txt"_s}));
    QVERIFY(install(u"System"_s, Folder::Present, {commonDialogFileName(), kivotoolsFileName()}));
    FailingFirstBox seam;
    frmSplash splash;

    QVERIFY(!splash.showSplash());
    // The thrown error is reported in a box with no title, which shows its text. The message that
    // failed is never shown.
    QCOMPARE(seam.shown, (QStringList{QString(), u"Out of window resources"_s}));
}

void frmSplashTest::presentation()
{
    frmSplash splash;

    // The form's fixed texts, its size in pixels, and its lack of a frame.
    QCOMPARE(control<QLabel>(splash, u"lblVersion"_s).text(), u"Version 1.0"_s);
    QCOMPARE(control<QLabel>(splash, u"lblStatus"_s).text(), u"Status"_s);
    QCOMPARE(splash.size(), QSize(502, 293));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
}

QTEST_MAIN(frmSplashTest)
#include "frmSplashTest.moc"
