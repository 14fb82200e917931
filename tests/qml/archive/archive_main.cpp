// main() of the import and export views' Qt Quick tests: the program's types
// and stateless objects, the real import/export presenter, show and preset
// libraries and generic dialog in a test home, and _archiveTest to make
// shows, presets and archives.

#include "ArchiveTestSupport.h"
#include "GenericDialogController.h"
#include "ImportExportPresenter.h"
#include "OrvDeviceFactory.h"
#include "PresetDatabase.h"
#include "ProgressBarController.h"
#include "QuickTestDefaults.h"
#include "QuickTestMain.h"
#include "ShowDatabase.h"
#include "TestHome.h"

#include <QQmlContext>
#include <QQmlEngine>

#include <memory>

#ifndef TESSARA_SCREENSHOT_DIR
// Used when the build passes no folder of its own; the path is relative.
#define TESSARA_SCREENSHOT_DIR "screenshots"
#endif

// Prepares each QML engine for the archive tests in two steps. The test home is made once the
// application exists, and the engine then gets the shared defaults, offline mixers and context
// objects. The presenter, libraries and dialog controllers are process-wide singletons, so what
// one test leaves in them is there for the next.
class ArchiveQuickSetup : public QObject
{
    Q_OBJECT

public slots:
    // Comes before qmlEngineAvailable, so the home is in place when the libraries are first asked
    // for there.
    void applicationAvailable() { m_home.reset(new TestHome); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        QuickTestDefaults::publish(engine, TESSARA_SCREENSHOT_DIR);
        QuickTestDefaults::publishOfflineMixers(engine);
        // Static, so a further engine gets the same mixer and support object; neither is deleted,
        // and both outlive the engines that refer to them.
        static OrvDevice* mixer = OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_MODEL_HOLLINS, QStringLiteral("Archive test"));
        static ArchiveTestSupport* support = new ArchiveTestSupport(mixer);
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("_importExportPresenter"), ImportExportPresenter::singleton());
        context->setContextProperty(QStringLiteral("_showDatabase"), ShowDatabase::singleton());
        context->setContextProperty(QStringLiteral("_userPresetDatabase"), PresetDatabase::userPresetDatabase());
        context->setContextProperty(QStringLiteral("_genericDialogController"), GenericDialogController::singleton());
        context->setContextProperty(QStringLiteral("_progressBarController"), ProgressBarController::singleton());
        context->setContextProperty(QStringLiteral("_archiveTest"), support);
        // A factor of 1.0 keeps sizes as written.
        context->setContextProperty(QStringLiteral("_pointX"), 1.0);
        context->setContextProperty(QStringLiteral("_pointY"), 1.0);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

TESSARA_QUICK_TEST_MAIN(quicktest, ArchiveQuickSetup)

#include "archive_main.moc"
