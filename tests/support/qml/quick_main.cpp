// main() of a Qt Quick test program whose documents need only the program's
// types and stateless context objects (QuickTestDefaults); the documents
// build their fakes themselves.

#include "QuickTestDefaults.h"
#include "QuickTestMain.h"
#include "TestHome.h"

#include <QObject>

#include <memory>

#ifndef TESSARA_SCREENSHOT_DIR
#define TESSARA_SCREENSHOT_DIR "screenshots"
#endif

class DefaultQuickSetup : public QObject
{
    Q_OBJECT

public slots:
    // A private home before anything resolves a settings or data folder.
    void applicationAvailable() { m_home.reset(new TestHome); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        QuickTestDefaults::publish(engine, TESSARA_SCREENSHOT_DIR);
        QuickTestDefaults::publishOfflineMixers(engine);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

TESSARA_QUICK_TEST_MAIN(quicktest, DefaultQuickSetup)

#include "quick_main.moc"
