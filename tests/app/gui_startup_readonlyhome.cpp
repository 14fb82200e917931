// Start-up on a home that an earlier run set up (library folder and settings
// file made) and that now takes no file: its data folder is a small file
// system of its own, mounted read-only. The window says at once that the
// library cannot be written and that the settings cannot be saved, each
// until the user takes note of it with "OK", not first when a setting
// changes. A mixer whose show the library lacks connects meanwhile: that its
// show could not be stored is said after them, its notice waiting its turn.
// Needs root (a tmpfs in a private mount namespace); skipped otherwise.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"
#include "StartupNotices.h"
#include "TestTimeout.h"

#include "DiskRoom.h"
#include "GenericDialogController.h"
#include "GlobalSettings.h"
#include "OrvDeviceFactory.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QTemporaryDir>

#include <sys/mount.h>

using StartupNotices::dismissNotice;
using StartupNotices::shownTitle;

namespace {

// Entered before any thread exists.
const QString mountTrouble = StartupNotices::enterPrivateMounts();

constexpr const char* fileSystemSize = "size=8m";

// A show of the mixer's model that this library does not have, packed as
// the mixer hands it over, made in a folder of its own with the program's
// writers; its checksum goes to crc.
QByteArray unknownShowArchive(quint32* crc)
{
    QTemporaryDir dir;
    std::unique_ptr<OrvDevice> device(
        OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Own")));
    OrvDevice* own = device.get();
    ShowDeviceLocator::install([own] { return own; }, [] { return QList<OrvDevice*>(); });
    std::unique_ptr<Show> show(
        Show::newShowAtPath(nullptr, dir.path(), TolvanEnums::CORVANE_MODEL_HOLLINS, own->parameterModel()));
    show->loadOntoDevice(own);
    show->setName(QStringLiteral("On the mixer"));
    show->storeNewSnapshot();
    QFile zip(show->zipShow(false));
    *crc = show->getCrc();
    show->unloadFromDevice(own);
    MixerManager::singleton()->installShowDeviceLocator();
    const QByteArray archive = zip.open(QIODevice::ReadOnly) ? zip.readAll() : QByteArray();
    zip.remove();
    return archive;
}

} // namespace

class TestStartupReadOnlyHome : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    // Runs before start-up reads the library: the earlier run's folders and
    // settings file are made, then the data folder turns read-only.
    explicit TestStartupReadOnlyHome(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
        m_trouble = mountTrouble;
        const QString mount = QDir::homePath() + QStringLiteral("/.qttest/share");
        const QByteArray where = QFile::encodeName(mount);
        if (m_trouble.isEmpty())
            m_trouble = TestMounts::mountSmall(mount, fileSystemSize);
        if (!m_trouble.isEmpty())
            return;
        m_library = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/showsVersionFive");
        QDir().mkpath(m_library);
        // The settings file as an earlier run left it.
        GlobalSettings::singleton();
        if (!QFileInfo(GlobalSettings::settingsPath()).isFile() || GlobalSettings::singleton()->hasStoreFailed())
            m_trouble = QStringLiteral("the earlier run's settings file could not be made");
        else if (::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, fileSystemSize) != 0)
            m_trouble = QStringLiteral("tmpfs cannot be made read-only: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    }

private:
    QString m_trouble;
    QString m_library;

    // The mixer, its show unknown here, found and connected as the window
    // comes up.
    bool connectMixerWithUnknownShow()
    {
        quint32 crc = 0;
        const QByteArray archive = unknownShowArchive(&crc);
        if (archive.isEmpty() || ShowDatabase::singleton()->showWithCrc(crc))
            return false;
        SimulatedMixer::Config config;
        config.model = 12;
        config.showCrc = crc;
        simulator = std::make_unique<SimulatedMixer>(config);
        if (!simulator->start())
            return false;
        simulator->setFile(QStringLiteral("Show.zip"), archive);
        MixerManager* mixers = MixerManager::singleton();
        mixers->addDetectedMixerFromRecord(BonjourRecord(QString::fromUtf8("Hollins\u2022Read-only"),
                                                         QHostAddress(QHostAddress::LocalHost), simulator->port()));
        mixers->addConnectedMixerFromDetected(mixers->getDetectedDevices().last());
        mixer = qobject_cast<OrvDevice*>(mixers->getDetectedDevices().last());
        return mixer != nullptr;
    }

private slots:
    // The three notices, in the order they arose, each until its "OK" is
    // clicked; none takes another's place or goes by itself.
    void saidAtStart()
    {
        if (!m_trouble.isEmpty())
            QSKIP(qPrintable(m_trouble));
        ShowDatabase* library = ShowDatabase::singleton();
        QCOMPARE(library->getPath(), m_library);
        QVERIFY(library->isFolderMade());
        GenericDialogController* dialog = GenericDialogController::singleton();
        QVERIFY(startGui());
        QVERIFY(connectMixerWithUnknownShow());

        QTRY_COMPARE_WITH_TIMEOUT(shownTitle(), QStringLiteral("Library Unavailable"), TestTimeout::bound());
        QCOMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Library Unavailable"));
        QCOMPARE(dialog->getMessageText(),
                 DiskRoom::libraryFolderText(m_library) + QStringLiteral(" Shows cannot be stored."));
        // The mixer connects behind it: asked which show to keep, or told
        // at once that its show was not stored; either waits its turn.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->waitingCount() == 2, TestTimeout::bound());
        QCOMPARE(shownTitle(), QStringLiteral("Library Unavailable"));
        QCOMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Library Unavailable"));
        gui.screenshot(QStringLiteral("startup_readonlyhome_library"));
        dismissNotice(gui);

        QTRY_COMPARE_WITH_TIMEOUT(shownTitle(), QStringLiteral("Settings Not Saved"), TestTimeout::bound());
        QCOMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Settings Not Saved"));
        gui.screenshot(QStringLiteral("startup_readonlyhome_settings"));
        dismissNotice(gui);

        QTRY_VERIFY_WITH_TIMEOUT(shownTitle() == QStringLiteral("Show Synchronization")
                                     || shownTitle() == QStringLiteral("Show Not Stored"),
                                 TestTimeout::bound());
        if (shownTitle() == QStringLiteral("Show Synchronization")) {
            // The mixer's show, the first choice.
            QCOMPARE(dialog->getButtonsText().value(0), mixer->modelName());
            QVERIFY(gui.click(QStringLiteral("genericDialogButton0")));
        }
        QTRY_COMPARE_WITH_TIMEOUT(shownTitle(), QStringLiteral("Show Not Stored"), TestTimeout::bound());
        QCOMPARE(gui.textOf(QStringLiteral("genericDialogTitle")), QStringLiteral("Show Not Stored"));
        QCOMPARE(dialog->getMessageText(),
                 QStringLiteral("The Show received from the %1 could not be stored. %2 The %1 stays connected; make "
                                "room in the folder and reconnect to take its Show in.")
                     .arg(mixer->modelName(), DiskRoom::libraryFolderText(m_library)));
        gui.screenshot(QStringLiteral("startup_readonlyhome_shownotstored"));
        dismissNotice(gui, QStringLiteral("Dismiss"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isShown(), TestTimeout::bound());
        QCOMPARE(dialog->waitingCount(), 0);
        QVERIFY(QTest::qWaitFor([this] { return mixerConnectionSettled(connectivity(), mixer, 2000); },
                                TestTimeout::bound()));
        QVERIFY(mixer->isOnline());
        QCOMPARE(simulator->connectionCount(), 1);
    }

    void cleanupTestCase()
    {
        if (simulator)
            QVERIFY(releaseAndWaitClosed());
    }
};

STARTUP_TEST_MAIN(TestStartupReadOnlyHome)
#include "gui_startup_readonlyhome.moc"
