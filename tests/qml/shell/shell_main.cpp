// main() of the shell's Qt Quick tests: the program's types and stateless
// objects, the real generic dialog and progress models, offline mixers of
// models 11 and 12 and of model 5 (which has a recorder), and the program's
// access limits.

#include "AccessLimits.h"
#include "GenericDialogController.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "ProgressBarController.h"
#include "QuickTestMain.h"
#include "QuickTestSetup.h"

#include <QQmlContext>
#include <QQmlEngine>

class ShellQuickSetup : public QuickTestSetup
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) override
    {
        QuickTestSetup::qmlEngineAvailable(engine);
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("_genericDialogController"), GenericDialogController::singleton());
        context->setContextProperty(QStringLiteral("_progressBarController"), ProgressBarController::singleton());
        context->setContextProperty(QStringLiteral("_accessLimits"), AccessLimits::singleton());
        // As the program publishes them: sizes as written.
        context->setContextProperty(QStringLiteral("_pointX"), 1.0);
        context->setContextProperty(QStringLiteral("_pointY"), 1.0);
        static OrvDevice* model5 = OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_MODEL_CALDER, QStringLiteral("Offline Calder"));
        context->setContextProperty(QStringLiteral("_testMixer5"), model5);
    }
};

TESSARA_QUICK_TEST_MAIN(quicktest, ShellQuickSetup)

#include "shell_main.moc"
