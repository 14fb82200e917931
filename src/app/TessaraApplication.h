#pragma once

#include <QAtomicInt>
#include <QPointer>
#include <QString>

#include <memory>

class ConnectivityManager;
class MixerManager;
class PlatformDelegateCpp;
class QApplication;
class QGuiApplication;
class QObject;
class QQmlApplicationEngine;
class QQuickWindow;
class RunningCopy;
class SpeakerManager;

// The program's start-up and shutdown. main() only calls these in order:
//
//     TessaraApplication::prepare(argc, argv);   // scale factor, before Qt
//     TessaraApplication app(argc, argv);        // application object, engine
//     if (!app.start())                          // everything up to the window,
//         return 0;                              // or another copy runs
//     const int result = app.exec();             // the event loop
//     app.shutdown();                            // bounded, see below
//     return result;
//
// Shutdown: when the application is about to quit it ends the editing of the
// window's focused field (a typed name is given), marks itself quitting
// (blocking calls from the communications thread into the GUI thread are no
// longer made) and asks the communications thread to stop its timers and
// close its connections. After the event loop the thread is waited for at
// most commsShutdownBoundMs, while calls it had already made into the GUI
// thread are still served, so a blocked call cannot stall the wait. Then the
// platform delegate, the QML engine and the application object are destroyed
// in that order, then the connectivity manager (kept until the engine that
// publishes it is gone), then the application object. A thread that does not
// finish in time is left to the end of the process rather than destroyed
// while it runs.
class TessaraApplication
{
public:
    // The connections' last changes at quit (at most closeSendingMs, 5 s,
    // while the mixers answer) and their orderly closes (1 s), with room for
    // the thread to end.
    static constexpr int commsShutdownBoundMs = 8000;
    static const char* const mainDocument; // "qrc:/qml/main.qml"
    static const char* const fontFolder;   // ":/fonts"
    // The window's flag, set once its first frame (the splash) is on screen;
    // the window builds its frame, views, popovers and alerts then.
    static const char* const firstFrameProperty; // "firstFrameShown"
    // Set once the first frame that shows the loaded frame (the window's
    // "mainLoaded") is on screen: what that frame does not show (the other
    // views, popovers, off-screen strips) is built then.
    static const char* const readyFrameProperty; // "readyFrameShown"

    // The renderer probe started (see RendererChoice; a process started as
    // the probe answers it and exits here), high-DPI attributes, the screen
    // measured with a temporary application object, "QT_SCALE_FACTOR" set.
    static void prepare(int& argc, char** argv);

    // The application object from the process arguments and the QML engine.
    TessaraApplication(int& argc, char** argv);
    // Shuts down when that has not been done.
    ~TessaraApplication();

    TessaraApplication(const TessaraApplication&) = delete;
    TessaraApplication& operator=(const TessaraApplication&) = delete;

    // How long a later start waits for the running copy at each step of
    // asking it to come to the front.
    static constexpr int runningCopyBoundMs = 5000;
    // How long in all a later start waits for a running copy that does not
    // answer to end (or to answer): the communications' bound of its quit,
    // with room for the rest.
    static constexpr int runningCopyEndBoundMs = commsShutdownBoundMs + 2000;

    // Everything from the in-app log to the loaded window and the readout
    // pointed at the current mixer's master channel. False, with nothing of
    // the library read or written, when another copy of the program runs on
    // the same library: that copy is asked to bring its window to the front,
    // and this one is to end. A copy that does not answer (it is quitting)
    // is waited for, at most runningCopyEndBoundMs, then this start goes
    // on; one that still holds the library then, or one out of this start's
    // reach (another session, another user), is named in a window.
    bool start();
    // Runs the event loop; its result is the process's exit code.
    int exec();

    // releaseCommunications() then destroyObjects().
    void shutdown();
    // Marks quitting (when aboutToQuit has not), drops the sleep and wake
    // registration and releases the communications thread within the bound.
    // True when the thread finished.
    bool releaseCommunications();
    // Destroys the platform delegate, the QML engine, the connectivity
    // manager, the library's lock and the application object, in that order.
    void destroyObjects();
    // SIGTERM and SIGINT quit the event loop, so the orderly shutdown runs.
    void installQuitSignals();

    QApplication* application() const { return m_application.get(); }
    QQmlApplicationEngine* engine() const { return m_engine.get(); }
    PlatformDelegateCpp* platformDelegate() const { return m_delegate.get(); }
    bool isQuitting() const { return m_quitting; }

    // Adds the first font file of folder to the font database and makes its
    // family (style "normal", 14 points) the application's font. False, with
    // the debug line "FONT NOT LOADED!", when there is none or it is refused.
    static bool loadApplicationFont(const QString& folder = QString::fromLatin1(fontFolder));

    // The fixed signal connections between the connectivity manager (on the
    // communications thread), the mixer and speaker managers and the
    // application object; all automatic, so crossings are queued.
    static void connectMixerManager(QObject* connectivity, MixerManager* mixers);
    static void connectSpeakerManager(QObject* connectivity, SpeakerManager* speakers);
    static void connectApplicationState(QGuiApplication* application, QObject* connectivity);

    // Creates and parses the seven firmware manifests.
    static void parseFirmwareManifests();

private:
    void beginQuitting();
    // The window's field being edited ends its editing, as a press outside
    // would end it, so that a name typed and not finished is given.
    void endEditing();
    // After claim() found the library held: true when the holder ended and
    // this start goes on, false when this start is to end.
    bool followRunningCopy();
    void buildContentAfterFirstFrame();
    // Says in the window what start-up found wrong with the settings file
    // or the library folder.
    void reportStartupTrouble(QQuickWindow* window);
    // Shows the window, restored from minimised, above the others.
    void bringWindowForward();
    static void raiseNotice(QPointer<QQuickWindow> window, const QString& title, const QString& message);
    static void watchForReadyFrame(QQuickWindow* window);
    static void buildOfflineMixer();

    // Declared in creation order; destroyObjects() releases them in reverse.
    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<PlatformDelegateCpp> m_delegate;
    std::unique_ptr<RunningCopy> m_runningCopy;
    bool m_quitting = false;
    bool m_released = false;
    bool m_commsFinished = false;
    // The connectivity manager after its thread has ended, deleted once the
    // QML engine that publishes it is gone.
    ConnectivityManager* m_retiredManager = nullptr;
    // Set on the communications thread once it has stopped for shutdown.
    std::shared_ptr<QAtomicInt> m_commsStopped;
};
