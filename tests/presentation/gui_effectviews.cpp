#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include "QuickTestMain.h"

#include <memory>

#include "Channel.h"
#include "ChannelServices.h"
#include "FxParameterModel.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceReadoutViewModel.h"
#include "ParameterFormatter.h"
#include "RtaManager.h"
#include "TestHome.h"

#ifndef TESSARA_SCREENSHOT_DIR
#define TESSARA_SCREENSHOT_DIR "screenshots"
#endif

// Runs the QML tests of the effects, analyser and readout views with an
// offline mixer's analyser, parameter, effects, channel and readout models
// published as _testAnalyser, _testParameters, _testFx, _testChannels and
// _testReadout, a formatter as _testFormatter (the mixer is the current one),
// and the folder for screenshots as _screenshotDir.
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
        engine->rootContext()->setContextProperty(QStringLiteral("_testReadout"), m_mixer->readoutViewModel());
        engine->rootContext()->setContextProperty(QStringLiteral("_testFormatter"), &m_formatter);
        engine->rootContext()->setContextProperty(QStringLiteral("_screenshotDir"),
                                                  QStringLiteral(TESSARA_SCREENSHOT_DIR));
        ChannelServices::setCurrentDeviceProvider([this] { return m_mixer.get(); });
        QDir().mkpath(QStringLiteral(TESSARA_SCREENSHOT_DIR));
    }

    void cleanupTestCase()
    {
        ChannelServices::setCurrentDeviceProvider(nullptr);
        m_mixer.reset();
    }

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<OrvDevice> m_mixer;
    ParameterFormatter m_formatter;
};

TESSARA_QUICK_TEST_MAIN(effectviews, Setup)

#include "gui_effectviews.moc"
