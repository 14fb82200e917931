#pragma once

// main() of a Qt Quick test program: as QUICK_TEST_MAIN_WITH_SETUP, with
// every engine prepared as the program prepares its own (area modules,
// animations off) and the QML warning gate on: any QML warning fails the
// program.

#include "QmlTestSupport.h"

#include <QObject>
#include <QPointer>
#include <QtQuickTest>

class QQmlEngine;

// Stands in front of the test's own setup object: prepares each engine,
// then hands every call on to the test's object where it has that slot.
class QuickTestGateSetup : public QObject
{
    Q_OBJECT

public:
    explicit QuickTestGateSetup(QObject* testSetup)
        : m_testSetup(testSetup)
    {
    }

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

protected:
    // Once a test window is shown, before its test cases run: each test
    // case's result object puts the gate's message hook back in front of
    // QtTest's as every test function starts.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void testFunctionStarts();

private:
    QPointer<QObject> m_testSetup;
};

#ifdef QUICK_TEST_SOURCE_DIR
#define TESSARA_QUICK_TEST_SOURCE_DIR QUICK_TEST_SOURCE_DIR
#else
#define TESSARA_QUICK_TEST_SOURCE_DIR nullptr
#endif

#define TESSARA_QUICK_TEST_MAIN(name, SetupClass)                                                      \
    int main(int argc, char** argv)                                                                    \
    {                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                     \
        SetupClass setup;                                                                              \
        QuickTestGateSetup gate(&setup);                                                               \
        const int result = quick_test_main_with_setup(argc, argv, #name, TESSARA_QUICK_TEST_SOURCE_DIR, \
                                                      &gate);                                          \
        return QmlWarningGate::instance().verdict(result);                                             \
    }
