// main() of the shell's Qt Quick tests: the program's types and stateless
// objects, and the real generic dialog and progress models.

#include "GenericDialogController.h"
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
    }
};

TESSARA_QUICK_TEST_MAIN(quicktest, ShellQuickSetup)

#include "shell_main.moc"
