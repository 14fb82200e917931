#include "QmlTestSupport.h"

#include <QMutexLocker>
#include <QQuickItem>
#include <QQuickWindow>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QtTest>

#include <atomic>
#include <cstdio>

namespace {

const char* const kModules[] = { "shell", "theme", "controls", "devices", "network", "mixer", "channel",
                                 "effects", "shows", "presets", "archive", "recording", "setup", "routing" };

} // namespace

// The test support documents ("import testsupport 1.0") live in this
// library's resources; outside any namespace, as the resource's own
// initialiser is.
static void initTestSupportResources()
{
    Q_INIT_RESOURCE(qmltestsupport);
}

QByteArray QmlTestSupport::moduleImports()
{
    QByteArray lines;
    for (const char* module : kModules)
        lines += QByteArray("import ") + module + " 1.0\n";
    return lines;
}

void QmlTestSupport::prepareEngine(QQmlEngine* engine)
{
    initTestSupportResources();
    engine->addImportPath(QStringLiteral("qrc:/qml"));
    QmlWarningGate::instance().watch(engine);
    // Within a test function QtTest's handler is in: what the QML console
    // writes goes through the gate from here on.
    if (QTest::currentTestFunction())
        QmlWarningGate::instance().installMessageHook();
    disableAnimations(engine);
}

namespace {

// Swallows a window's focus-out, so its focused item keeps the active focus,
// and gives a Qt Quick window the focus-in its activation would give once it
// is on screen, should another window hold the activation by then.
class FocusKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWindowType())
            return false;
        if (event->type() == QEvent::FocusOut)
            return true;
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QQuickWindow*>(watched);
            if (window && window->isExposed() && !window->contentItem()->hasFocus()) {
                QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
                QCoreApplication::sendEvent(window, &focusIn);
            }
        }
        return false;
    }
};

} // namespace

void QmlTestSupport::keepWindowsFocused()
{
    static FocusKeeper* keeper = nullptr;
    // The quick tests run on a QGuiApplication: no cast to QApplication.
    QCoreApplication* app = QCoreApplication::instance();
    if (!keeper && app) {
        keeper = new FocusKeeper(app);
        app->installEventFilter(keeper);
    }
}

void QmlTestSupport::disableAnimations(QQmlEngine* engine)
{
    QQmlComponent component(engine);
    component.setData("import QtQml 2.15\nimport theme 1.0\n"
                      "QtObject { Component.onCompleted: Theme.animationScale = 0 }\n",
                      QUrl(QStringLiteral("qrc:/tests/no-animations.qml")));
    QScopedPointer<QObject> object(component.create());
    if (!object)
        QmlWarningGate::instance().note(QStringLiteral("the theme could not be loaded: ") + component.errorString());
}

QmlWarningGate& QmlWarningGate::instance()
{
    static QmlWarningGate gate;
    return gate;
}

void QmlWarningGate::watch(QQmlEngine* engine)
{
    if (engine->property("tessaraGateWatched").toBool())
        return;
    engine->setProperty("tessaraGateWatched", true);
    connect(engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors) {
            note(error.toString());
            // The engine writes the same text to the message log next.
            QMutexLocker locker(&m_lock);
            m_engineEcho = error.toString();
        }
    });
}

bool QmlWarningGate::isEngineEcho(const QString& text)
{
    QMutexLocker locker(&m_lock);
    if (m_engineEcho.isNull() || text != m_engineEcho)
        return false;
    m_engineEcho.clear();
    return true;
}

void QmlWarningGate::note(const QString& text)
{
    const char* function = QTest::currentTestFunction();
    const QString where = function ? QStringLiteral(" (in %1)").arg(QString::fromLatin1(function)) : QString();
    QMutexLocker locker(&m_lock);
    m_warnings << text + where;
}

namespace {

// The handler the gate first went in front of (Qt's own, as a rule), and the
// one it hands each message on to now: QtTest's while a test run logs. Atomic:
// written by the thread that installs the gate while other threads (the
// communications thread's log) already call it.
std::atomic<QtMessageHandler> baseHandler { nullptr };
std::atomic<QtMessageHandler> nextHandler { nullptr };
// Set while a message is with the next handler: QtTest's, once its run has
// ended, hands messages back to the handler it replaced, which may be this one.
thread_local bool handingOn = false;

void gateHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (handingOn) {
        if (const QtMessageHandler base = baseHandler.load())
            base(type, context, text);
        return;
    }
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        const QByteArray category(context.category ? context.category : "");
        static const QRegularExpression documentLine(QStringLiteral("\\.qml:\\d+"));
        if ((category == "qml" || category == "js" || category.startsWith("qt.qml")
             || documentLine.match(text).hasMatch())
            && !QmlWarningGate::instance().isEngineEcho(text))
            QmlWarningGate::instance().note(text);
    }
    if (const QtMessageHandler next = nextHandler.load()) {
        handingOn = true;
        next(type, context, text);
        handingOn = false;
    }
}

} // namespace

void QmlWarningGate::installMessageHook()
{
    // QtTest puts in a handler of its own when its run starts, and that one
    // hands nothing on while it logs: the gate goes (back) in front of it.
    const QtMessageHandler previous = qInstallMessageHandler(&gateHandler);
    if (previous == &gateHandler)
        return;
    QtMessageHandler none = nullptr;
    baseHandler.compare_exchange_strong(none, previous);
    nextHandler = previous;
}

QStringList QmlWarningGate::warnings() const
{
    QMutexLocker locker(&m_lock);
    return m_warnings;
}

QStringList QmlWarningGate::takeNew()
{
    QMutexLocker locker(&m_lock);
    const QStringList fresh = m_warnings.mid(m_taken);
    m_taken = m_warnings.size();
    return fresh;
}

int QmlWarningGate::verdict(int result) const
{
    const QStringList all = warnings();
    if (all.isEmpty())
        return result;
    fprintf(stderr, "FAIL!  : %d QML warning(s); every QML warning fails the test:\n", int(all.size()));
    for (const QString& line : all)
        fprintf(stderr, "   %s\n", qPrintable(line));
    return 1;
}
