/*
 * Quick Test calls the setup's slots by name: the test home is made before the mixer, whose models
 * the QML context then holds as plain pointers, so the mixer must outlive the QML that reads them.
 */
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "RtaManager.h"
#include "TestHome.h"

// Runs the spectrogram's QML tests with an offline mixer's analyser and
// parameter model published as _testAnalyser and _testParameters.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_home.reset(new TestHome);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_mixer.reset(OrvDeviceFactory::singleton()->defaultDevice());
        engine->rootContext()->setContextProperty(QStringLiteral("_testAnalyser"), m_mixer->rtaManager());
        engine->rootContext()->setContextProperty(QStringLiteral("_testParameters"), m_mixer->parameterModel());
    }

    void cleanupTestCase()
    {
        m_mixer.reset();
    }

private:
    std::unique_ptr<TestHome> m_home;
    // Declared after the home, so it is destroyed first if cleanup has not already reset it.
    std::unique_ptr<OrvDevice> m_mixer;
};

QUICK_TEST_MAIN_WITH_SETUP(spectrogram, Setup)

#include "gui_spectrogram.moc"
