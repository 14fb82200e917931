// main() of the recording page's Qt Quick tests: the program's types and
// stateless objects, its one generic dialog with the progress bar it shows,
// and an offline model-1 mixer, whose record bus the wired page's level
// sliders move. The players are fakes in the tests.

#include "GenericDialogController.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "ProgressBarController.h"
#include "QuickTestMain.h"
#include "QuickTestSetup.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>

#include <memory>

class RecordingQuickSetup : public QuickTestSetup
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) override
    {
        QuickTestSetup::qmlEngineAvailable(engine);
        static OrvDevice* ardwick = OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_MODEL_ARDWICK, QStringLiteral("Offline Ardwick"));
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("_testMixerArdwick"), ardwick);
        context->setContextProperty(QStringLiteral("_genericDialogController"), GenericDialogController::singleton());
        context->setContextProperty(QStringLiteral("_progressBarController"), ProgressBarController::singleton());
        context->setContextProperty(QStringLiteral("_pointX"), 1.0);
        context->setContextProperty(QStringLiteral("_pointY"), 1.0);
    }
};

TESSARA_QUICK_TEST_MAIN(quicktest, RecordingQuickSetup)

#include "recording_main.moc"
