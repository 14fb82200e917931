// main() of the routing, group, quick-assign, quick-access and access-limit
// views' Qt Quick tests: the program's types and stateless objects, offline
// mixers of models 11 and 12 (and 5, whose pre-amps step in 3 dB), and the
// real process-wide objects the views use (access limits with their store,
// channel access, channel presenter, clipboards, settings, meter
// presenters). _routingTest makes one of the offline mixers current, as the
// mixer list does in the program, gives the current mixer a show with user
// images, and reads the access limits' store as it is on disk.

#include "AccessLimits.h"
#include "ChannelAccess.h"
#include "ChannelClipboard.h"
#include "ChannelPresenter.h"
#include "ChannelServices.h"
#include "GlobalSettings.h"
#include "MeterPresenterManager.h"
#include "MixClipboard.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceIcons.h"
#include "OrvDeviceInfo.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "QuickTestDefaults.h"
#include "QuickTestMain.h"
#include "Show.h"
#include "ShowDeviceLocator.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#ifndef TESSARA_SCREENSHOT_DIR
#define TESSARA_SCREENSHOT_DIR "screenshots"
#endif

class RoutingTest : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* currentDevice READ currentDevice NOTIFY currentDeviceChanged)
    Q_PROPERTY(QObject* mixer5 READ mixer5 CONSTANT)

public:
    static RoutingTest& instance()
    {
        static RoutingTest test;
        return test;
    }
    QObject* currentDevice() const { return m_device; }
    QObject* mixer5()
    {
        if (!m_mixer5)
            m_mixer5.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_CALDER,
                                                                               QStringLiteral("Offline Calder")));
        return m_mixer5.get();
    }

public slots:
    void setCurrentDevice(QObject* device)
    {
        m_device = qobject_cast<OrvDevice*>(device);
        MeterPresenterManager::singleton()->setCurrentDevice(m_device);
        emit ChannelServices::notifier()->currentDeviceChanged();
        emit currentDeviceChanged();
    }
    // A value reported by the mixer.
    void report(QObject* parameter, const QVariant& value)
    {
        if (auto* p = qobject_cast<Parameter*>(parameter))
            p->externalValueReceived(false, value, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
    }
    void setTabletMode(int on) { GlobalSettings::singleton()->setTabletModeActive(on); }

    // Every limit off and no passcode, whatever a test left behind.
    void resetLimits()
    {
        AccessLimits* limits = AccessLimits::singleton();
        limits->unlock(m_lastPasscode);
        limits->turnAllOff();
    }
    // The passcode a test may have set through the view, so resetLimits can
    // take it away again.
    void rememberPasscode(const QString& passcode) { m_lastPasscode = passcode; }

    // The access limits' store as it is on disk: every key with its value.
    QString storeContents()
    {
        QSettings* store = AccessLimits::singleton()->store();
        store->sync();
        QFile file(store->fileName());
        QString text;
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
        for (const QString& key : store->allKeys())
            text += QLatin1Char('\n') + key + QLatin1Char('=') + store->value(key).toString();
        return text;
    }

    // Gives the current mixer a show with count user images (slots 0 to
    // count - 1), or takes its show away with 0.
    void giveShowImages(int count)
    {
        if (!m_device)
            return;
        m_device->setCurrentShow(nullptr);
        m_show.reset();
        if (count <= 0)
            return;
        OrvDevice* device = m_device;
        ShowDeviceLocator::install([device] { return device; }, [device] { return QList<OrvDevice*>({ device }); });
        const QString folder = m_dir.filePath(QStringLiteral("show%1").arg(++m_shows));
        QDir().mkpath(folder);
        m_show.reset(Show::newShowAtPath(nullptr, folder, m_device->model(), m_device->parameterModel()));
        const QColor colours[] = { Qt::red, Qt::blue, Qt::darkGreen, Qt::yellow };
        for (int i = 0; i < count; ++i) {
            QImage image(64, 64, QImage::Format_ARGB32);
            image.fill(colours[i % 4]);
            const QString path = m_dir.filePath(QStringLiteral("picture%1.png").arg(i));
            image.save(path);
            m_show->addUserImageAtPath(path, nullptr);
        }
        m_device->setCurrentShow(m_show.get());
    }

signals:
    void currentDeviceChanged();

private:
    RoutingTest()
    {
        ChannelServices::setCurrentDeviceProvider([] { return instance().m_device.data(); });
        ChannelServices::setIconPathProvider([](int index) { return OrvDeviceIcons::singleton()->iconAtIndex(index); });
    }
    QPointer<OrvDevice> m_device;
    std::unique_ptr<OrvDevice> m_mixer5;
    std::unique_ptr<Show> m_show;
    QTemporaryDir m_dir;
    int m_shows = 0;
    QString m_lastPasscode;
};

class RoutingQuickSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { m_home.reset(new TestHome); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        QuickTestDefaults::publish(engine, TESSARA_SCREENSHOT_DIR);
        QuickTestDefaults::publishOfflineMixers(engine);
        QQmlContext* context = engine->rootContext();
        static ChannelAccess* access = new ChannelAccess(nullptr);
        static ChannelClipboard* channelClipboard = new ChannelClipboard(nullptr);
        static MixClipboard* mixClipboard = new MixClipboard(nullptr);
        RoutingTest& test = RoutingTest::instance();
        test.setCurrentDevice(context->contextProperty(QStringLiteral("_testMixer12")).value<QObject*>());
        context->setContextProperty(QStringLiteral("_routingTest"), &test);
        context->setContextProperty(QStringLiteral("_accessLimits"), AccessLimits::singleton());
        context->setContextProperty(QStringLiteral("_channelAccess"), access);
        context->setContextProperty(QStringLiteral("_channelClipboard"), channelClipboard);
        context->setContextProperty(QStringLiteral("_mixClipboard"), mixClipboard);
        context->setContextProperty(QStringLiteral("_orvdeviceinfo"), OrvDeviceInfo::singleton());
        context->setContextProperty(QStringLiteral("_globalSettings"), GlobalSettings::singleton());
        context->setContextProperty(QStringLiteral("_meterpresentermanager"), MeterPresenterManager::singleton());
        context->setContextProperty(QStringLiteral("_channelPresenter"), ChannelPresenter::singleton());
    }

    void cleanupTestCase() { ShowDeviceLocator::uninstall(); }

private:
    std::unique_ptr<TestHome> m_home;
};

TESSARA_QUICK_TEST_MAIN(qml_routing, RoutingQuickSetup)

#include "routing_main.moc"
