#pragma once

// The setup object of a Qt Quick test program (TESSARA_QUICK_TEST_MAIN):
// a private home before anything resolves a settings or data folder, and
// every engine given the program's types and stateless context objects
// (QuickTestDefaults). A program with objects of its own derives from it and
// publishes them after calling qmlEngineAvailable here.

#include <QObject>

#include <memory>

class QQmlEngine;
class TestHome;

class QuickTestSetup : public QObject
{
    Q_OBJECT

public:
    QuickTestSetup();
    ~QuickTestSetup() override;

public slots:
    virtual void applicationAvailable();
    virtual void qmlEngineAvailable(QQmlEngine* engine);

private:
    std::unique_ptr<TestHome> m_home;
};
