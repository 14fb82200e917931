// main() of the effects documents' Qt Quick tests: the program's types and
// stateless objects, the offline mixers, and _testDesk, which builds a fresh
// offline mixer per test and reports values as the mixer's connection does.
// The quick access panel around the effects reads the access limits and the
// settings.

#include "AccessLimits.h"
#include "GlobalSettings.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "Parameter.h"
#include "QuickTestDefaults.h"
#include "QuickTestMain.h"
#include "TestHome.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>

#include <cstring>
#include <memory>
#include <vector>

#ifndef TESSARA_SCREENSHOT_DIR
#define TESSARA_SCREENSHOT_DIR "screenshots"
#endif

class TestDesk : public QObject
{
    Q_OBJECT

public:
    // A mixer of model 12 as the factory builds it offline, kept until the
    // test program ends.
    Q_INVOKABLE QObject* freshMixer()
    {
        m_mixers.emplace_back(OrvDeviceFactory::singleton()->defaultDevice());
        QQmlEngine::setObjectOwnership(m_mixers.back().get(), QQmlEngine::CppOwnership);
        return m_mixers.back().get();
    }

    // A value the mixer reports for the parameter: taken, not sent back.
    Q_INVOKABLE void report(QObject* parameter, const QVariant& value)
    {
        if (auto* p = qobject_cast<Parameter*>(parameter))
            p->externalValueReceived(false, value, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
    }
    // A generic word the mixer reports.
    Q_INVOKABLE void reportWord(QObject* parameter, uint word)
    {
        if (auto* p = qobject_cast<Parameter*>(parameter))
            p->externalBytesReceived(false, p->getFormat(), word, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
    }
    // The word of a single-precision value, as it travels.
    Q_INVOKABLE uint floatWord(double value) const
    {
        const float f = float(value);
        quint32 word;
        std::memcpy(&word, &f, sizeof word);
        return word;
    }
    Q_INVOKABLE uint wordOf(QObject* parameter) const
    {
        auto* p = qobject_cast<Parameter*>(parameter);
        return p ? p->getBytes() : 0u;
    }

    void clear() { m_mixers.clear(); }

private:
    std::vector<std::unique_ptr<OrvDevice>> m_mixers;
};

class EffectsQuickSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { m_home.reset(new TestHome); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        QuickTestDefaults::publish(engine, TESSARA_SCREENSHOT_DIR);
        QuickTestDefaults::publishOfflineMixers(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("_testDesk"), &m_desk);
        engine->rootContext()->setContextProperty(QStringLiteral("_accessLimits"), AccessLimits::singleton());
        engine->rootContext()->setContextProperty(QStringLiteral("_globalSettings"), GlobalSettings::singleton());
    }

    void cleanupTestCase() { m_desk.clear(); }

private:
    std::unique_ptr<TestHome> m_home;
    TestDesk m_desk;
};

TESSARA_QUICK_TEST_MAIN(effects, EffectsQuickSetup)

#include "effects_main.moc"
