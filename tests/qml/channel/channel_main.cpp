// main() of the channel views' Qt Quick tests: the program's types and
// stateless objects, offline mixers of models 11 and 12, and the real
// process-wide objects the pages use (the channel presenter, the access
// limits, the settings, the meter presenters). _channelTest makes one of the
// offline mixers the current mixer for the presenter, as the mixer list does
// in the program; the documents' _mixers fake reads the same mixer.

#include "AccessLimits.h"
#include "ChannelAccess.h"
#include "ChannelPresenter.h"
#include "ChannelServices.h"
#include "GlobalSettings.h"
#include "MeterParameter.h"
#include "MeterPresenterManager.h"
#include "OrvDevice.h"
#include "OrvDeviceInfo.h"
#include "OrvDeviceParameterModel.h"
#include "PresetClipboard.h"
#include "PresetDatabase.h"
#include "QuickTestDefaults.h"
#include "QuickTestMain.h"
#include "TestHome.h"

#include <QObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>

#include <memory>

#ifndef TESSARA_SCREENSHOT_DIR
#define TESSARA_SCREENSHOT_DIR "screenshots"
#endif

class ChannelTest : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* currentDevice READ currentDevice NOTIFY currentDeviceChanged)

public:
    QObject* currentDevice() const { return m_device; }

    static ChannelTest& instance()
    {
        static ChannelTest test;
        return test;
    }

public slots:
    // The mixer the whole program works on from now on.
    void setCurrentDevice(QObject* device)
    {
        m_device = qobject_cast<OrvDevice*>(device);
        MeterPresenterManager::singleton()->setCurrentDevice(m_device);
        emit ChannelServices::notifier()->currentDeviceChanged();
        emit currentDeviceChanged();
    }
    // Readings as the connection hands them over: a meter of any kind, and
    // every analyser band.
    void setMeter(QObject* meter, double level)
    {
        if (auto* m = qobject_cast<MeterParameter*>(meter))
            m->setValue(level, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
    }
    void setAnalyserBands(const QVariantList& levels)
    {
        if (!m_device)
            return;
        for (int b = 0; b < levels.size() && b < 31; ++b)
            setMeter(m_device->parameterModel()->rtaMeterBand(b), levels.at(b).toDouble());
    }
    // A value reported by the mixer.
    void report(QObject* parameter, const QVariant& value)
    {
        if (auto* p = qobject_cast<Parameter*>(parameter))
            p->externalValueReceived(false, value, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
    }
    // Advances every meter presenter as its timer would.
    void tickMeters(int times)
    {
        for (int i = 0; i < times; ++i)
            MeterPresenterManager::singleton()->update();
    }
    void setTabletMode(int on) { GlobalSettings::singleton()->setTabletModeActive(on); }

signals:
    void currentDeviceChanged();

private:
    ChannelTest()
    {
        ChannelServices::setCurrentDeviceProvider([] { return instance().m_device.data(); });
    }
    QPointer<OrvDevice> m_device;
};

class ChannelQuickSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { m_home.reset(new TestHome); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        QuickTestDefaults::publish(engine, TESSARA_SCREENSHOT_DIR);
        QuickTestDefaults::publishOfflineMixers(engine);
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("_channelTest"), &ChannelTest::instance());
        context->setContextProperty(QStringLiteral("_accessLimits"), AccessLimits::singleton());
        context->setContextProperty(QStringLiteral("_globalSettings"), GlobalSettings::singleton());
        context->setContextProperty(QStringLiteral("_meterpresentermanager"), MeterPresenterManager::singleton());
        context->setContextProperty(QStringLiteral("_channelPresenter"), ChannelPresenter::singleton());
        // The routing page's source names and its masters' limits.
        static ChannelAccess* access = new ChannelAccess(nullptr);
        context->setContextProperty(QStringLiteral("_channelAccess"), access);
        context->setContextProperty(QStringLiteral("_orvdeviceinfo"), OrvDeviceInfo::singleton());
        // The preset popover's lists, which the presets buttons open.
        context->setContextProperty(QStringLiteral("_userPresetDatabase"), PresetDatabase::userPresetDatabase());
        context->setContextProperty(QStringLiteral("_factoryPresetDatabase"), PresetDatabase::factoryPresetDatabase());
        context->setContextProperty(QStringLiteral("_presetClipboard"), PresetClipboard::singleton());
    }

private:
    std::unique_ptr<TestHome> m_home;
};

TESSARA_QUICK_TEST_MAIN(qml_channel, ChannelQuickSetup)

#include "channel_main.moc"
