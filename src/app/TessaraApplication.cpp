#include "TessaraApplication.h"
#include "LogCategories.h"

#include "AccessLimits.h"
#include "CRC32.h"
#include "Channel.h"
#include "ChannelServices.h"
#include "ConnectivityManager.h"
#include "ConnectivityManagerController.h"
#include "Debugger.h"
#include "FileDialogTyping.h"
#include "DiskRoom.h"
#include "GenericDialogController.h"
#include "GlobalSettings.h"
#include "GuiThreadCall.h"
#include "ManifestObject.h"
#include "ManifestParser.h"
#include "MixerManager.h"
#include "MixerModelTable.h"
#include "MixerWiring.h"
#include "OrvDevice.h"
#include "OrvDeviceIcons.h"
#include "OrvDeviceInfo.h"
#include "OrvDevicePresenter.h"
#include "OrvDeviceReadoutViewModel.h"
#include "PlatformDelegateCpp.h"
#include "PresetDatabase.h"
#include "QmlRegistration.h"
#include "RendererChoice.h"
#include "RunningCopy.h"
#include "ScaleFactor.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowUserImage.h"
#include "SpeakerManager.h"
#include "TempFolder.h"
#include "UpdateFlows.h"
#include "UserImageList.h"
#include "WindowScale.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QPointer>
#include <QQuickWindow>
#include <QQuickItem>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGTERM and SIGINT end the program through its own orderly quit: the
// handler only writes a byte, which the event loop reads.
int signalPipe[2] = { -1, -1 };

void quitSignalHandler(int)
{
    const char byte = 1;
    const ssize_t written = ::write(signalPipe[1], &byte, 1);
    (void)written;
}

} // namespace

const char* const TessaraApplication::mainDocument = "qrc:/qml/main.qml";
const char* const TessaraApplication::fontFolder = ":/fonts";
const char* const TessaraApplication::firstFrameProperty = "firstFrameShown";
const char* const TessaraApplication::readyFrameProperty = "readyFrameShown";

// The firmware bundle lives in a static library, so it registers only when
// asked to (outside any namespace, as the resource system requires).
static void registerFirmwareResources()
{
    Q_INIT_RESOURCE(firmware);
}

void TessaraApplication::prepare(int& argc, char** argv)
{
    // Started as the renderer probe, the process answers it and ends here.
    if (RendererChoice::isProbeRequest(argc, argv))
        std::exit(RendererChoice::answerProbe(argc, argv));
    // The probe runs beside the screen measurement and the application
    // object; the renderer is chosen from its answer before the window.
    RendererChoice::startProbe(argc, argv);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    ScaleFactor::apply(ScaleFactor::measure(argc, argv));
}

TessaraApplication::TessaraApplication(int& argc, char** argv)
    : m_application(new QApplication(argc, argv))
    , m_commsStopped(std::make_shared<QAtomicInt>(0))
{
    // Before anything resolves a settings or data location.
    QCoreApplication::setOrganizationName(QString::fromLatin1(GlobalSettings::organizationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(GlobalSettings::organizationDomain));
    QCoreApplication::setApplicationName(QString::fromLatin1(GlobalSettings::applicationName));
    m_engine.reset(new QQmlApplicationEngine);
    // Each folder under qrc:/qml is a module of its own ("import controls 1.0").
    m_engine->addImportPath(QStringLiteral("qrc:/qml"));
    QObject::connect(m_application.get(), &QCoreApplication::aboutToQuit, m_application.get(),
                     [this] { beginQuitting(); });
    installQuitSignals();
    m_application->installEventFilter(new FileDialogTyping(m_application.get()));
    // A dialog that comes while the user is at something else holds its
    // buttons until it could be read.
    GenericDialogController::singleton()->watchUserInput();
}

TessaraApplication::~TessaraApplication()
{
    shutdown();
}

void TessaraApplication::installQuitSignals()
{
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        qCWarning(lcApp, "No quit signals: %s", std::strerror(errno));
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, m_application.get());
    QObject::connect(notifier, &QSocketNotifier::activated, m_application.get(), [] {
        char byte = 0;
        const ssize_t read = ::read(signalPipe[0], &byte, 1);
        (void)read;
        qCDebug(lcApp, "Quit signal received: shutting down");
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = quitSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool TessaraApplication::start()
{
    // Before anything of the library (settings included) is read or written:
    // its folder is fixed here for the run, the one the locks hold.
    m_runningCopy.reset(new RunningCopy(RunningCopy::userLibraryFolder()));
    if (!m_runningCopy->claim() && !followRunningCopy()) {
        m_runningCopy.reset();
        return false;
    }
    QObject::connect(m_runningCopy.get(), &RunningCopy::comeForwardAsked, m_application.get(),
                     [this] { bringWindowForward(); });

    *Debugger::singleton() << QStringLiteral("LOG IS HOT...");
    qCDebug(lcApp, "Product type: %s", qPrintable(QSysInfo::productType()));

    // Nothing of an earlier run's temporary files is in use now; what a
    // pending firmware restore needs stays.
    TempFolder::removeLeftovers();
    CRC32_init();
    registerFirmwareResources();
    installUpdateFlows();
    AccessLimits::singleton();
    // Channels ask the mixer list for the current mixer without depending on it.
    ChannelServices::setCurrentDeviceProvider(
        [] { return qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice()); });
    QObject::connect(MixerManager::singleton(), &MixerManager::currentDeviceChanged, ChannelServices::notifier(),
                     &CurrentDeviceNotifier::currentDeviceChanged);
    // The strips' pictures: built-in icons and the current show's user images.
    ChannelServices::setIconPathProvider([](int index) { return OrvDeviceIcons::singleton()->iconAtIndex(index); });
    ChannelServices::setUserImagePathProvider([](Show* show, int index) {
        UserImageList* images = show ? show->getUserImages() : nullptr;
        ShowUserImage* image = images ? images->userImageAtIndex(index) : nullptr;
        return image ? image->getPath() : QString();
    });

    QObject* connectivity = ConnectivityManager::get_instance();
    connectMixerManager(connectivity, MixerManager::singleton());
    connectSpeakerManager(connectivity, SpeakerManager::singleton());

    m_delegate.reset(new PlatformDelegateCpp);
    m_delegate->registerForNotifications();

    qRegisterMetaType<Qt::ApplicationState>("ApplicationState");
    connectApplicationState(m_application.get(), connectivity);

    parseFirmwareManifests();

    ShowDatabase::singleton();
    PresetDatabase::factoryPresetDatabase();
    PresetDatabase::userPresetDatabase();

    registerTypes();
    setContextProperties(*m_engine, *m_application);

    // The interface always starts in the tablet style.
    GlobalSettings::singleton()->setTabletModeActive(1);

    // The renderer is chosen before the window exists, as late as that: the
    // probe started in prepare() has had the whole start-up to answer.
    RendererChoice::apply(QCoreApplication::arguments());
    // A document that fails to load leaves the loop running without a window.
    m_engine->load(QUrl(QString::fromLatin1(mainDocument)));
    // A scale factor below 1 is the scene's own (see ScaleFactor); set
    // before the event loop draws the first frame.
    const QList<QObject*> roots = m_engine->rootObjects();
    auto* window = qobject_cast<QQuickWindow*>(roots.isEmpty() ? nullptr : roots.first());
    WindowScale::apply(window, ScaleFactor::sceneScale());
    reportStartupTrouble(window);
    buildContentAfterFirstFrame();
    return true;
}

void TessaraApplication::bringWindowForward()
{
    const QList<QObject*> roots = m_engine ? m_engine->rootObjects() : QList<QObject*>();
    auto* window = qobject_cast<QQuickWindow*>(roots.isEmpty() ? nullptr : roots.first());
    if (!window)
        return;
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

void TessaraApplication::raiseNotice(QPointer<QQuickWindow> window, const QString& title, const QString& message)
{
    GenericDialogController* dialog = GenericDialogController::singleton();
    // The dialog is built after the first frame: until then the notice
    // waits. A dialog shown then keeps its place; the notice waits its turn
    // behind it in the controller.
    const bool built = !window || window->property("everythingBuilt").toBool();
    if (!built) {
        QTimer::singleShot(250, dialog, [window, title, message] { raiseNotice(window, title, message); });
        return;
    }
    // The computer failed the user here: the notice stays until it is taken
    // note of, so that a user who looked away still reads it.
    dialog->ask(dialog, title, message,
                { { QStringLiteral("OK"), [dialog] { dialog->hide(true); }, GenericDialogController::AcknowledgeRole } });
}

void TessaraApplication::reportStartupTrouble(QQuickWindow* window)
{
    const QPointer<QQuickWindow> shown(window);
    ShowDatabase* library = ShowDatabase::singleton();
    if (!library->isFolderMade()) {
        raiseNotice(shown, QStringLiteral("Library Unavailable"),
                    QStringLiteral("The library folder could not be made. Shows cannot be stored."));
    } else if (!DiskRoom::takes(library->getPath())) {
        // A folder made on an earlier run that takes no file now (a full or
        // read-only home): said now, not first when a show fails to store.
        raiseNotice(shown, QStringLiteral("Library Unavailable"),
                    DiskRoom::libraryFolderText(library->getPath()) + QStringLiteral(" Shows cannot be stored."));
    }
    // A show whose files do not read is listed no more, and said once: its
    // files stay for the user to look at.
    const QStringList unreadable = library->unreadableShows();
    if (!unreadable.isEmpty()) {
        raiseNotice(shown, QStringLiteral("Shows Not Readable"),
                    QStringLiteral("These shows could not be read and are not listed: %1. Their files are kept in %2.")
                        .arg(unreadable.join(QStringLiteral(", ")), QDir::toNativeSeparators(library->getPath())));
    }
    // Said once: a settings file found unreadable at start, or the first
    // change that could not be saved later on.
    const auto say = [shown] {
        raiseNotice(shown, QStringLiteral("Settings Not Saved"),
                    QStringLiteral("The settings file could not be read or saved. "
                                   "Changes are kept and saved as soon as the folder takes files again."));
    };
    GlobalSettings* settings = GlobalSettings::singleton();
    const QString settingsFolder = QFileInfo(GlobalSettings::settingsPath()).absolutePath();
    if (settings->hasStoreFailed() || !DiskRoom::takes(settingsFolder))
        say();
    else
        QObject::connect(settings, &GlobalSettings::storeFailed, m_application.get(), say);
}

void TessaraApplication::buildOfflineMixer()
{
    // A mixer connected meanwhile stays the current one.
    MixerManager* mixers = MixerManager::singleton();
    if (!mixers->getCurrentDevice())
        mixers->connectedDevicesEmpty(nullptr);
    if (auto* device = qobject_cast<OrvDevice*>(mixers->getCurrentDevice())) {
        if (device->readoutViewModel() && device->presenter())
            device->readoutViewModel()->setCurrentChannel(device->presenter()->getMasterChannel());
    }
}

void TessaraApplication::buildContentAfterFirstFrame()
{
    const QList<QObject*> roots = m_engine->rootObjects();
    auto* window = qobject_cast<QQuickWindow*>(roots.isEmpty() ? nullptr : roots.first());
    if (!window) {
        buildOfflineMixer();
        loadApplicationFont();
        return;
    }
    // The first frame shows only the splash, which needs neither a mixer nor
    // the text font; the offline mixer (the one current device every view
    // binds to), the font and everything under the splash come once that
    // frame is on screen, before any view is built. The frame is swapped on
    // the render thread: the rest runs on the window's own thread, once,
    // though more frames may have been swapped before it runs.
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto built = std::make_shared<bool>(false);
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, connection, built] {
            QObject::disconnect(*connection);
            if (*built)
                return;
            *built = true;
            buildOfflineMixer();
            loadApplicationFont();
            window->setProperty(firstFrameProperty, true);
            watchForReadyFrame(window);
        },
        Qt::QueuedConnection);
}

void TessaraApplication::watchForReadyFrame(QQuickWindow* window)
{
    // The frame that shows the loaded frame is the first one synchronised
    // while "mainLoaded" holds (read on the render thread while the GUI
    // thread waits for it); the flag is set once that frame is swapped.
    auto synced = std::make_shared<std::atomic<bool>>(false);
    auto connections = std::make_shared<std::array<QMetaObject::Connection, 2>>();
    (*connections)[0] = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [window, synced] {
            if (window->property("mainLoaded").toBool())
                *synced = true;
        },
        Qt::DirectConnection);
    (*connections)[1] = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, synced, connections] {
            if (!*synced)
                return;
            QObject::disconnect((*connections)[0]);
            QObject::disconnect((*connections)[1]);
            QMetaObject::invokeMethod(
                window, [window] { window->setProperty(readyFrameProperty, true); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

int TessaraApplication::exec()
{
    return m_application->exec();
}

void TessaraApplication::shutdown()
{
    releaseCommunications();
    destroyObjects();
}

bool TessaraApplication::followRunningCopy()
{
    QString why;
    switch (m_runningCopy->follow(runningCopyBoundMs, runningCopyEndBoundMs)) {
    case RunningCopy::Follow::Claimed:
        return true;
    case RunningCopy::Follow::BroughtForward:
        qCInfo(lcApp, "Tessara is already running on this library and was brought to the front; this start ends");
        std::fprintf(stderr, "Tessara is already running.\n");
        return false;
    case RunningCopy::Follow::HeldElsewhere:
        why = QStringLiteral("Tessara is already running on this library in another session or as another user, "
                             "so its window cannot be brought to the front from here. Quit it there, then start "
                             "Tessara again.");
        std::fprintf(stderr, "Tessara is already running on this library in another session.\n");
        break;
    case RunningCopy::Follow::NoAnswer:
        why = QStringLiteral("Tessara is already running on this library, but it does not answer and has not ended "
                             "within %1 seconds. Quit it, or end it if its window does not respond, then start "
                             "Tessara again.")
                  .arg(runningCopyEndBoundMs / 1000);
        std::fprintf(stderr, "Tessara is already running and does not answer.\n");
        break;
    }
    qCWarning(lcApp, "%s", qUtf8Printable(why));
    std::fflush(stderr);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessara Is Already Running"), why, QMessageBox::Ok);
    box.exec();
    return false;
}

void TessaraApplication::beginQuitting()
{
    if (m_quitting)
        return;
    m_quitting = true;
    // A later start now waits for this copy's end instead of bringing it forward.
    if (m_runningCopy)
        m_runningCopy->stopListening();
    GuiThreadCall::setQuitting(true);
    endEditing();
    ConnectivityManager* manager = ConnectivityManagerController::connectivityManager;
    if (!manager)
        return;
    // The changes of the last turn reach their connections ahead of the
    // shutdown, which sends them before it closes.
    MixerManager::singleton()->flushChanges();
    SpeakerManager::singleton()->flushChanges();
    std::shared_ptr<QAtomicInt> stopped = m_commsStopped;
    QMetaObject::invokeMethod(
        manager,
        [manager, stopped] {
            manager->shutDown();
            stopped->storeRelease(1);
        },
        Qt::QueuedConnection);
}

void TessaraApplication::endEditing()
{
    // As a press outside ends it: the focused field gives what was typed
    // (a name goes to its channel), ahead of the last changes sent.
    const QList<QObject*> roots = m_engine ? m_engine->rootObjects() : QList<QObject*>();
    for (QObject* root : roots) {
        auto* window = qobject_cast<QQuickWindow*>(root);
        if (QQuickItem* focused = window ? window->activeFocusItem() : nullptr)
            focused->setFocus(false);
    }
}

bool TessaraApplication::releaseCommunications()
{
    if (m_released)
        return m_commsFinished;
    m_released = true;
    beginQuitting();

    if (m_delegate) {
        m_delegate->unregisterFromNotifications();
        QObject::disconnect(m_delegate.get(), nullptr, nullptr, nullptr);
    }

    ConnectivityManagerController* controller = ConnectivityManagerController::controller;
    if (!controller) {
        m_commsFinished = true;
        return true;
    }
    // The manager is published to QML: deleted on its own thread as that
    // ends, it would leave the engine a dangling object. It is kept until the
    // engine is gone instead.
    ConnectivityManager* manager = ConnectivityManagerController::connectivityManager;
    if (manager)
        QObject::disconnect(&controller->thread, &QThread::finished, manager, &QObject::deleteLater);

    // The thread may be blocked in a call into this thread; serving queued
    // calls while waiting lets it finish that call, stop and end.
    const QDeadlineTimer deadline(commsShutdownBoundMs);
    bool quitAsked = false;
    while (!controller->thread.wait(10)) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (!quitAsked && m_commsStopped->loadAcquire()) {
            controller->thread.quit();
            quitAsked = true;
        }
        if (deadline.hasExpired())
            break;
    }
    if (!controller->thread.isFinished()) {
        qCWarning(lcApp, "The communications thread did not finish within %d ms; it is left to the end of the process",
                 commsShutdownBoundMs);
        m_commsFinished = false;
        return false;
    }
    ConnectivityManager::free_instance();
    m_retiredManager = manager;
    m_commsFinished = true;
    return true;
}

void TessaraApplication::destroyObjects()
{
    m_delegate.reset();
    m_engine.reset();
    // Its thread has finished and its timers are stopped.
    delete m_retiredManager;
    m_retiredManager = nullptr;
    m_runningCopy.reset();
    m_application.reset();
}

bool TessaraApplication::loadApplicationFont(const QString& folder)
{
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    const int id = files.isEmpty() ? -1 : QFontDatabase::addApplicationFont(folder + QLatin1Char('/') + files.first());
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) {
        qCDebug(lcApp, "FONT NOT LOADED!");
        return false;
    }
    QApplication::setFont(QFontDatabase().font(families.first(), QStringLiteral("normal"), 14));
    return true;
}

void TessaraApplication::connectMixerManager(QObject* connectivity, MixerManager* mixers)
{
    auto* cm = qobject_cast<ConnectivityManager*>(connectivity);
    if (!cm || !mixers)
        return;
    MixerWiring::singleton()->attach(mixers);
    MixerWiring::singleton()->attach(cm);
    QObject::connect(cm, &ConnectivityManager::start_mixing, mixers, &MixerManager::startMixing);
    QObject::connect(cm, &ConnectivityManager::stop_mixing, mixers, &MixerManager::stopMixing);
    QObject::connect(cm, &ConnectivityManager::addDetectedMixerFromRecord, mixers,
                     &MixerManager::addDetectedMixerFromRecord);
    QObject::connect(cm, &ConnectivityManager::updateDetectedMixerFromRecord, mixers,
                     &MixerManager::updateDetectedMixerFromRecord);
    QObject::connect(cm, &ConnectivityManager::removeDetectedMixerFromRecord, mixers,
                     &MixerManager::removeDetectedMixerFromRecord);
    QObject::connect(cm, &ConnectivityManager::clearDetectedMixers, mixers, &MixerManager::clearDetectedMixers);
    QObject::connect(mixers, &MixerManager::connectToDetectedMixer, cm, &ConnectivityManager::connectToDetectedMixer);
    QObject::connect(mixers, &MixerManager::mixerReleased, cm, &ConnectivityManager::deviceReleased);
    QObject::connect(mixers, &MixerManager::deviceRemoved, cm, &ConnectivityManager::deviceDisconnected);
    QObject::connect(mixers, &MixerManager::disconnectFromMixer, cm, &ConnectivityManager::disconnectFromMixer);
}

void TessaraApplication::connectSpeakerManager(QObject* connectivity, SpeakerManager* speakers)
{
    auto* cm = qobject_cast<ConnectivityManager*>(connectivity);
    if (!cm || !speakers)
        return;
    QObject::connect(cm, &ConnectivityManager::start_speaking, speakers, &SpeakerManager::startSpeaking);
    QObject::connect(cm, &ConnectivityManager::stop_speaking, speakers, &SpeakerManager::stopSpeaking);
    QObject::connect(cm, &ConnectivityManager::addDetectedSpeakerFromRecord, speakers,
                     &SpeakerManager::addDetectedSpeakerFromRecord);
    QObject::connect(cm, &ConnectivityManager::updateDetectedSpeakerFromRecord, speakers,
                     &SpeakerManager::updateDetectedSpeakerFromRecord);
    QObject::connect(cm, &ConnectivityManager::removeDetectedSpeakerFromRecord, speakers,
                     &SpeakerManager::removeDetectedSpeakerFromRecord);
    QObject::connect(speakers, &SpeakerManager::fastConnectToDetectedSpeaker, cm,
                     &ConnectivityManager::fastConnectToDetectedSpeaker);
    QObject::connect(speakers, &SpeakerManager::pollDetectedDevice, cm, &ConnectivityManager::pollDetectedSpeaker);
    QObject::connect(speakers, &SpeakerManager::connectToDetectedSpeaker, cm,
                     &ConnectivityManager::connectToDetectedSpeaker);
    QObject::connect(speakers, &SpeakerManager::deviceRemoved, cm, &ConnectivityManager::deviceDisconnected);
    QObject::connect(speakers, &SpeakerManager::disconnectFromSpeaker, cm, &ConnectivityManager::disconnectFromSpeaker);
    // Released boxes go only after the calls that name them have run there.
    speakers->setCommsContext(cm);
}

void TessaraApplication::connectApplicationState(QGuiApplication* application, QObject* connectivity)
{
    auto* cm = qobject_cast<ConnectivityManager*>(connectivity);
    if (!cm || !application)
        return;
    QObject::connect(application, &QGuiApplication::applicationStateChanged, cm, &ConnectivityManager::appStateChanged);
}

void TessaraApplication::parseFirmwareManifests()
{
    // The families in the order start-up has always looked for them (its log
    // shows it); each is parsed once, for the first model row that names it.
    static const char* const families[] = { "calder", "ardwick", "jessop", "fenwick", "elstow", "hollins", "garrow" };
    const MixerModelRows rows = mixerModels();
    for (const char* family : families) {
        const MixerModelRecord* found = std::find_if(rows.begin(), rows.end(), [family](const MixerModelRecord& row) {
            return row.manifestName && qstrcmp(row.manifestName, family) == 0;
        });
        if (found == rows.end())
            continue;
        const MixerModelRecord& row = *found;
        // A family whose manifest cannot be opened keeps no manifest object
        // (the parser drops it), so the connect sequence skips the firmware
        // check for its mixers instead of comparing them with an empty
        // manifest (build 0) and refusing every real firmware.
        const int components = OrvDeviceInfo::singleton()->totalFirmwareComponents(row.model) + 1;
        // Handed over: the parser keeps it for the process, or deletes it.
        auto* manifest = new ManifestObject(uchar(components));
        ManifestParser::singleton()->parseManifest(QString::fromLatin1(row.manifestName), row.model, manifest);
    }
}
