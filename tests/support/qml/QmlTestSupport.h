#pragma once

// What every test that loads the program's QML needs: the engine set up as
// the program sets up its own (area folders as modules under qrc:/qml),
// animations off through the theme, and the warning gate: any warning a
// QML engine reports (a TypeError or ReferenceError, "is not a function",
// "Cannot read property", "Unable to assign", a binding loop, a missing
// file) fails the test program, with the offending document and line.

#include <QByteArray>
#include <QGuiApplication>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QQmlEngine;

namespace QmlTestSupport {

// One import line per area module, for scenes a test writes as text.
QByteArray moduleImports();

// The import path, the warning gate and no animations.
void prepareEngine(QQmlEngine* engine);

// Every duration of the theme 0, springs and behaviours off.
void disableAnimations(QQmlEngine* engine);

// The test program's windows keep the keyboard once they have it. Test
// programs run side by side on one display: another's window taking the
// activation would leave the keys a test types with no item to go to.
void keepWindowsFocused();

} // namespace QmlTestSupport

class QmlWarningGate : public QObject
{
    Q_OBJECT

public:
    static QmlWarningGate& instance();

    // Records every warning this engine reports from now on.
    void watch(QQmlEngine* engine);
    // Records one warning text (messages that reach a handler of ours).
    void note(const QString& text);
    // True once for the text of the engine warning recorded last: the
    // engine writes each warning to the message log as well, where a handler
    // of ours must not record it a second time.
    bool isEngineEcho(const QString& text);
    // Records warnings the QML console and documents write through Qt's
    // message handler from now on, then hands each message on. Called again
    // once another handler went in (QtTest's, when its run starts), it goes
    // back in front of that one.
    void installMessageHook();

    QStringList warnings() const;
    // The warnings recorded since the last call.
    QStringList takeNew();

    // The exit code of a test program: its own result, or 1 with every
    // warning printed when there was any.
    int verdict(int result) const;

private:
    QmlWarningGate() = default;

    mutable QMutex m_lock;
    QStringList m_warnings;
    QString m_engineEcho;
    int m_taken = 0;
};

// main() of a QtTest program that loads QML in engines of its own (each
// passed to QmlTestSupport::prepareEngine): as QTEST_MAIN, and any QML
// warning fails the program.
#define TESSARA_QML_TEST_MAIN(TestObject)                                                \
    int main(int argc, char* argv[])                                                    \
    {                                                                                   \
        QGuiApplication app(argc, argv);                                                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                        \
        TestObject tc;                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                      \
        return QmlWarningGate::instance().verdict(QTest::qExec(&tc, argc, argv));       \
    }
