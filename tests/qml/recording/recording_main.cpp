// main() of the recording page's Qt Quick tests: the program's types and
// stateless objects, its one generic dialog with the progress bar it shows,
// and an offline model-1 mixer, whose record bus the wired page's level
// sliders move. The players are fakes in the tests.

#include "GenericDialogController.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "ProgressBarController.h"
#include "QuickTestDefaults.h"
#include "QuickTestMain.h"
#include "TestHome.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>

#include <memory>

#ifndef TESSARA_SCREENSHOT_DIR
#define TESSARA_SCREENSHOT_DIR "screenshots"
#endif

class RecordingQuickSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { m_home.reset(new TestHome); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        QuickTestDefaults::publish(engine, TESSARA_SCREENSHOT_DIR);
        QuickTestDefaults::publishOfflineMixers(engine);
        static OrvDevice* ardwick = OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_MODEL_ARDWICK, QStringLiteral("Offline Ardwick"));
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("_testMixerArdwick"), ardwick);
        context->setContextProperty(QStringLiteral("_genericDialogController"), GenericDialogController::singleton());
        context->setContextProperty(QStringLiteral("_progressBarController"), ProgressBarController::singleton());
        context->setContextProperty(QStringLiteral("_pointX"), 1.0);
        context->setContextProperty(QStringLiteral("_pointY"), 1.0);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

TESSARA_QUICK_TEST_MAIN(quicktest, RecordingQuickSetup)

#include "recording_main.moc"
