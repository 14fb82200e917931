#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

#include "Channel.h"
#include "FxParameterModel.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "RtaManager.h"
#include "TestHome.h"

// Runs the QML tests of the effects and analyser views with an offline
// mixer's analyser, parameter, effects and channel models published as
// _testAnalyser, _testParameters, _testFx and _testChannels.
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
        // As the application's start-up does for every type it hands to QML.
        qRegisterMetaType<Channel *>("Channel*");
        m_mixer.reset(OrvDeviceFactory::singleton()->defaultDevice());
        engine->rootContext()->setContextProperty(QStringLiteral("_testAnalyser"), m_mixer->rtaManager());
        engine->rootContext()->setContextProperty(QStringLiteral("_testParameters"), m_mixer->parameterModel());
        engine->rootContext()->setContextProperty(QStringLiteral("_testFx"), m_mixer->fxParameterModel());
        engine->rootContext()->setContextProperty(QStringLiteral("_testChannels"), m_mixer->channelModel());
    }

    void cleanupTestCase()
    {
        m_mixer.reset();
    }

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<OrvDevice> m_mixer;
};

QUICK_TEST_MAIN_WITH_SETUP(effectviews, Setup)

#include "gui_effectviews.moc"
