/*
 * Fills a QML engine's root context with the objects views look up by name. publish registers the
 * types and sets the stateless helpers; publishOfflineMixers adds two mixers and a MixerNames,
 * which hands out one MixerName per name parameter. The objects are made once and outlive any
 * engine, so engines of one process share them, and a change a test makes to an offline mixer is
 * still there for the next engine.
 */
#include "QuickTestDefaults.h"

#include "ColorScheme.h"
#include "MixerNameParameter.h"
#include "MixerNames.h"
#include "OrvDevice.h"
#include "OrvDeviceColors.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceIcons.h"
#include "Parameter.h"
#include "ParameterFormatter.h"
#include "QmlRegistration.h"
#include "TaperDistributor.h"
#include "TolvanUtils.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>

void QuickTestDefaults::publish(QQmlEngine* engine, const char* screenshotDir)
{
    static bool registered = false;
    // Type registration holds for the whole process, while publish runs again for each new engine.
    if (!registered) {
        registerTypes();
        registered = true;
    }
    // Stateless objects, made once for the process, as the program does.
    static ParameterFormatter* formatter = new ParameterFormatter;
    static ColorScheme* colours = new ColorScheme;
    static TolvanUtils* utils = new TolvanUtils;
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("_orvColors"), OrvDeviceColors::singleton());
    context->setContextProperty(QStringLiteral("_tapers"), TaperDistributor::singleton());
    context->setContextProperty(QStringLiteral("_icons"), OrvDeviceIcons::singleton());
    context->setContextProperty(QStringLiteral("_parameterFormatter"), formatter);
    context->setContextProperty(QStringLiteral("_colorScheme"), colours);
    context->setContextProperty(QStringLiteral("_tolvanUtils"), utils);
    context->setContextProperty(QStringLiteral("_screenshotDir"), QString::fromUtf8(screenshotDir));
    addImageProviders(*engine);
    // mkpath also makes missing parent folders and succeeds when the folder exists; a relative
    // path is taken from the working directory.
    QDir().mkpath(QString::fromUtf8(screenshotDir));
}

void QuickTestDefaults::publishOfflineMixers(QQmlEngine* engine)
{
    static OrvDevice* model11 = OrvDeviceFactory::singleton()->standardDeviceForModel(
        TolvanEnums::CORVANE_MODEL_GARROW, QStringLiteral("Offline Garrow"));
    static OrvDevice* model12 = OrvDeviceFactory::singleton()->defaultDevice();
    engine->rootContext()->setContextProperty(QStringLiteral("_testMixer11"), model11);
    engine->rootContext()->setContextProperty(QStringLiteral("_testMixer12"), model12);
    static MixerNames* names = new MixerNames;
    engine->rootContext()->setContextProperty(QStringLiteral("_mixerNames"), names);
}

MixerName::MixerName(const Parameter* name, QObject* parent)
    : QObject(parent)
    , name(name)
{
    // Signals are connected to signals, so a change of the parameter reaches whoever listens to
    // this object.
    connect(name, &Parameter::valueChanged, this, &MixerName::valueChanged);
    connect(name, &Parameter::valueReadyToBeSent, this, &MixerName::valueReadyToBeSent);
}

QString MixerName::value() const
{
    return name->getValue().toString();
}

QObject* MixerNames::of(Channel* channel)
{
    const Parameter* name = mixerNameParameter(channel);
    if (!name)
        return nullptr;
    // operator[] enters a null pointer for a parameter not seen before, and the reference lets the
    // new object fill that entry, so asking again returns the same object. Its parent keeps the
    // QML engine from taking ownership of it.
    MixerName*& shown = names[name];
    if (!shown)
        shown = new MixerName(name, this);
    return shown;
}

void MixerNames::report(Channel* channel, const QString& name) const
{
    reportName(channel, name);
}
