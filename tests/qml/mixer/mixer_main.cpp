// main() of the mixer view's Qt Quick tests: the program's types and
// stateless objects, offline mixers of models 11 and 12 (and 5, which has
// matrices), and the
// process-wide objects the strips use (access limits, channel access,
// clipboards, settings, meter presenters), with channels asking for the
// current mixer through _testSupport.

#include "AccessLimits.h"
#include "ChannelAccess.h"
#include "ChannelClipboard.h"
#include "ChannelServices.h"
#include "GlobalSettings.h"
#include "MeterParameter.h"
#include "MeterPresenterManager.h"
#include "MixClipboard.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceIcons.h"
#include "QuickTestMain.h"
#include "QuickTestSetup.h"

#include <QObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>

#include <memory>

// What the tests set that QML cannot: which mixer is current for the
// channels, and meter readings as the mixer reports them.
class MixerTestSupport : public QObject
{
    Q_OBJECT

public:
    QPointer<OrvDevice> current;

public slots:
    void setCurrentDevice(QObject* device)
    {
        current = qobject_cast<OrvDevice*>(device);
        MeterPresenterManager::singleton()->setCurrentDevice(current);
        emit ChannelServices::notifier()->currentDeviceChanged();
    }
    // A meter report: the parameter takes the level in dB.
    void setMeter(QObject* meter, double level)
    {
        if (auto* parameter = qobject_cast<MeterParameter*>(meter))
            parameter->setValue(float(level), ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
    }
    // One ballistics tick of every meter presenter.
    void tickMeters() { MeterPresenterManager::singleton()->update(); }
    void turnAllLimitsOff() { AccessLimits::singleton()->turnAllOff(); }
};

class MixerQuickSetup : public QuickTestSetup
{
    Q_OBJECT

public slots:
    void applicationAvailable() override
    {
        QuickTestSetup::applicationAvailable();
        ChannelServices::setCurrentDeviceProvider([this] { return m_support.current.data(); });
        ChannelServices::setIconPathProvider([](int index) { return OrvDeviceIcons::singleton()->iconAtIndex(index); });
    }

    void qmlEngineAvailable(QQmlEngine* engine) override
    {
        QuickTestSetup::qmlEngineAvailable(engine);
        QQmlContext* context = engine->rootContext();
        m_support.current = qobject_cast<OrvDevice*>(context->contextProperty(QStringLiteral("_testMixer12")).value<QObject*>());
        static ChannelAccess* access = new ChannelAccess(nullptr);
        static ChannelClipboard* channelClipboard = new ChannelClipboard(nullptr);
        static MixClipboard* mixClipboard = new MixClipboard(nullptr);
        context->setContextProperty(QStringLiteral("_accessLimits"), AccessLimits::singleton());
        context->setContextProperty(QStringLiteral("_channelAccess"), access);
        context->setContextProperty(QStringLiteral("_channelClipboard"), channelClipboard);
        context->setContextProperty(QStringLiteral("_mixClipboard"), mixClipboard);
        context->setContextProperty(QStringLiteral("_globalSettings"), GlobalSettings::singleton());
        context->setContextProperty(QStringLiteral("_meterpresentermanager"), MeterPresenterManager::singleton());
        context->setContextProperty(QStringLiteral("_testSupport"), &m_support);
        // A model with matrices, for the views that show a matrix's feeds.
        static OrvDevice* model5 = OrvDeviceFactory::singleton()->standardDeviceForModel(
            TolvanEnums::CORVANE_MODEL_CALDER, QStringLiteral("Offline Calder"));
        context->setContextProperty(QStringLiteral("_testMixer5"), model5);
        context->setContextProperty(QStringLiteral("_pointX"), 1.0);
        context->setContextProperty(QStringLiteral("_pointY"), 1.0);
    }

private:
    MixerTestSupport m_support;
};

TESSARA_QUICK_TEST_MAIN(quicktest, MixerQuickSetup)

#include "mixer_main.moc"
