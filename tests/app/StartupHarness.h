#pragma once

// Runs the program's real start-up in a test process: a private home first,
// then the same calls main() makes, with every Qt message recorded. Start-up
// runs once per process, so each start-up test is its own executable whose
// main() is STARTUP_TEST_MAIN.

#include "QmlTestSupport.h"
#include "RendererChoice.h"
#include "TessaraApplication.h"
#include "TestHome.h"
#include "TestTimeout.h"
#include "ZavuduzezuServer.h"

#include <QMutex>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QMutexLocker>
#include <QQmlContext>
#include <QQmlExpression>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

class StartupHarness
{
public:
    struct Message {
        QtMsgType type;
        QString text;
    };

    static StartupHarness*& instance()
    {
        static StartupHarness* current = nullptr;
        return current;
    }

    // The messages recorded so far, from every thread.
    static QList<Message> messages()
    {
        QMutexLocker locker(&lock());
        return recorded();
    }
    static QStringList texts(QtMsgType type)
    {
        QStringList result;
        for (const Message& m : messages()) {
            if (m.type == type)
                result << m.text;
        }
        return result;
    }
    static void clearMessages()
    {
        QMutexLocker locker(&lock());
        recorded().clear();
    }
    // Warnings Qt gives when an object is used or destroyed from a thread
    // other than its own.
    static QStringList wrongThreadWarnings()
    {
        QStringList result;
        for (const Message& m : messages()) {
            if (m.type == QtDebugMsg || m.type == QtInfoMsg)
                continue;
            if (m.text.contains(QLatin1String("thread"), Qt::CaseInsensitive)
                || m.text.contains(QLatin1String("Timers cannot"))
                || m.text.contains(QLatin1String("Socket notifiers cannot")))
                result << m.text;
        }
        return result;
    }

    // Records messages while it lives, passing each on to the handler it
    // replaced. QtTest installs its own handler while the tests run, so a
    // test that wants its messages recorded opens one of these.
    class Recording
    {
    public:
        // Opened while another one records (the harness's own, back once
        // QtTest's run ends), it keeps forwarding where that one does: the
        // handler passing messages on to itself would recurse without end.
        Recording()
            : m_savedForward(previousHandler())
            , m_replaced(qInstallMessageHandler(&StartupHarness::handler))
        {
            if (m_replaced != &StartupHarness::handler)
                previousHandler().store(m_replaced);
        }
        ~Recording()
        {
            qInstallMessageHandler(m_replaced);
            previousHandler().store(m_savedForward);
        }
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        QtMessageHandler m_savedForward;
        QtMessageHandler m_replaced;
    };

    // Before the application exists: home, message recording, the value a
    // user might have left in the environment, then the scale factor.
    explicit StartupHarness(int& argc, char** argv)
        : home(new TestHome)
    {
        instance() = this;
        // Start-up tests run in parallel with the one test that owns the log
        // server's well-known port; theirs listens wherever the system says.
        ZavuduzezuServer::setSingletonPort(0);
        recording.reset(new Recording);
        qputenv("QT_SCALE_FACTOR", "7");
        TessaraApplication::prepare(argc, argv);
        scaleFactorAfterPrepare = qgetenv("QT_SCALE_FACTOR");
        application.reset(new TessaraApplication(argc, argv));
        // The engine as the program sets it up, animations off, and any QML
        // warning from here on fails the program.
        QmlTestSupport::prepareEngine(application->engine());
    }

    ~StartupHarness()
    {
        application.reset();
        recording.reset();
        instance() = nullptr;
    }

    std::unique_ptr<TestHome> home;
    std::unique_ptr<Recording> recording;
    QByteArray scaleFactorAfterPrepare;
    std::unique_ptr<TessaraApplication> application;

    QQmlApplicationEngine* engine() const { return application->engine(); }
    // The main window, once main.qml is loaded.
    QQuickWindow* window() const
    {
        const QList<QObject*> roots = engine()->rootObjects();
        return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    }
    // One of the window's shared values (theme's WindowValues), read in the
    // window's context as a document reads it.
    static QVariant windowValue(QQuickWindow* window, const QString& name)
    {
        QQmlExpression expression(qmlContext(window), window, QStringLiteral("WindowValues.") + name);
        const QVariant value = expression.evaluate();
        return expression.hasError() ? QVariant() : value;
    }

private:
    static QMutex& lock()
    {
        static QMutex mutex;
        return mutex;
    }
    static QList<Message>& recorded()
    {
        static QList<Message> list;
        return list;
    }
    // Set while other threads (the communications thread's log) call the
    // handler.
    static std::atomic<QtMessageHandler>& previousHandler()
    {
        static std::atomic<QtMessageHandler> handler { nullptr };
        return handler;
    }
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        {
            QMutexLocker locker(&lock());
            recorded().append({ type, text });
        }
        if (type != QtDebugMsg && type != QtInfoMsg && context.category
            && (qstrcmp(context.category, "qml") == 0 || qstrcmp(context.category, "js") == 0)
            && !QmlWarningGate::instance().isEngineEcho(text))
            QmlWarningGate::instance().note(text);
        if (const QtMessageHandler previous = previousHandler().load())
            previous(type, context, text);
    }
};

// main() of a start-up test: the harness, the test class built with it (so
// a test can prepare files before start-up runs), start-up, the tests, then
// the rest of the shutdown. A wrong-thread warning at any time fails.
#define STARTUP_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char** argv)                                                                   \
    {                                                                                                 \
        /* Started as the renderer probe (by start-up, as the program is): before any home. */        \
        if (RendererChoice::isProbeRequest(argc, argv))                                               \
            return RendererChoice::answerProbe(argc, argv);                                           \
        StartupHarness harness(argc, argv);                                                           \
        TestClass test(&harness);                                                                     \
        harness.application->start();                                                                \
        /* QtTest puts in a message handler of its own when the tests start: the gate's, for  */     \
        /* what the QML console writes, goes in front of it then (and only while they run).   */     \
        QTimer::singleShot(0, [] {                                                                    \
            if (QTest::currentTestFunction())                                                         \
                QmlWarningGate::instance().installMessageHook();                                      \
        });                                                                                           \
        int result = QTest::qExec(&test, argc, argv);                                                 \
        /* QtTest leaves its handler in place with its loggers deleted: from here on messages */     \
        /* (the communications thread's too) go to Qt's own output. */                               \
        qInstallMessageHandler(nullptr);                                                              \
        {                                                                                             \
            StartupHarness::Recording shutdownMessages;                                               \
            /* Marks the phase in the output; a message here must be passed on once, not loop. */  \
            qInfo("shutting down after the tests");                                                   \
            harness.application->shutdown();                                                          \
        }                                                                                             \
        const QStringList wrong = StartupHarness::wrongThreadWarnings();                              \
        if (!wrong.isEmpty()) {                                                                       \
            fprintf(stderr, "FAIL: wrong-thread warnings: %s\n", qPrintable(wrong.join(" | ")));     \
            result = 1;                                                                               \
        }                                                                                             \
        return QmlWarningGate::instance().verdict(result);                                            \
    }
