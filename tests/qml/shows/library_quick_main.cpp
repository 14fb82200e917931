// main() of the Qt Quick tests of the show and preset views: the real show
// and preset libraries in a private home, the preset clipboard, settings,
// dialog, root presenter and import/export presenter as the program
// publishes them, an offline model-12 mixer as the current mixer
// (_testMixer), and _testLibrary, which sets up shows and checks presets
// against channels. The documents build the window's popovers themselves.

#include "BinaryJson.h"
#include "Channel.h"
#include "ChannelServices.h"
#include "GenericDialogController.h"
#include "GlobalSettings.h"
#include "ImportExportPresenter.h"
#include "MessageCapture.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceInfo.h"
#include "OrvDeviceParameterModel.h"
#include "PhotoViewController.h"
#include "Preset.h"
#include "PresetClipboard.h"
#include "PresetDatabase.h"
#include "ProgressBarController.h"
#include "QuickTestMain.h"
#include "QuickTestSetup.h"
#include "RootPresenter.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"

#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <memory>

namespace {

QVariantMap readMap(const QString& path)
{
    QFile file(path);
    QJsonObject object;
    if (!file.open(QIODevice::ReadOnly) || !BinaryJson::toObject(file.readAll(), &object))
        return {};
    return object.toVariantMap();
}

bool sameValue(const QVariant& wanted, const QVariant& held)
{
    if (wanted.userType() == QMetaType::QString || held.userType() == QMetaType::QString)
        return wanted.toString() == held.toString();
    if (wanted.userType() == QMetaType::Bool || held.userType() == QMetaType::Bool)
        return wanted.toBool() == held.toBool();
    const double a = wanted.toDouble();
    const double b = held.toDouble();
    // Parameters keep single precision.
    return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(a));
}

// The keys of wanted whose value held does not have (nested maps by path).
void compare(const QVariantMap& wanted, const QVariantMap& held, const QString& prefix, QStringList* out)
{
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
        const QString key = prefix + it.key();
        if (it.value().isNull())
            continue;
        if (!held.contains(it.key())) {
            *out << key + " missing";
            continue;
        }
        if (it.value().userType() == QMetaType::QVariantMap) {
            compare(it.value().toMap(), held.value(it.key()).toMap(), key + ".", out);
            continue;
        }
        if (!sameValue(it.value(), held.value(it.key())))
            *out << QStringLiteral("%1 = %2 on the channel, %3 in the preset")
                        .arg(key, held.value(it.key()).toString(), it.value().toString());
    }
}

} // namespace

// What the tests ask of the libraries beyond the views' own calls.
class TestLibrary : public QObject
{
    Q_OBJECT

public:
    explicit TestLibrary(OrvDevice* mixer)
        : m_mixer(mixer)
    {
    }

    // A library show of the model, named; its own offline mixer gives its
    // parameters.
    Q_INVOKABLE Show* newShow(int model, const QString& name)
    {
        OrvDevice* device = mixerOfModel(model);
        Show* show = ShowDatabase::singleton()->createNewShow(TolvanEnums::CORVANE_model(model),
                                                              device->parameterModel(), true);
        if (show)
            show->setName(name);
        return show;
    }
    // Makes the show the current mixer's show.
    Q_INVOKABLE void makeCurrent(Show* show)
    {
        ShowDatabase::singleton()->loadShowOntoDevice(show, m_mixer, nullptr);
    }
    // Stores snapshots on the current show until it holds count.
    Q_INVOKABLE void fillSnapshots(int count)
    {
        Show* show = m_mixer->getCurrentShow();
        for (int i = show ? show->snapshotCount() - 1 : count; i < count; ++i)
            show->storeNewSnapshot();
    }
    Q_INVOKABLE void setSnapshotTracking(int last, bool dirty)
    {
        m_mixer->parameterModel()->lastSnapshot()->setLocalValue(last, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        m_mixer->parameterModel()->snapshotDirty()->setLocalValue(dirty, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    }
    // The show-operation lock as a connection holds it; an offline mixer
    // takes no lock, so the mixer counts as online while it is held.
    Q_INVOKABLE void setShowLockLevel(int level)
    {
        m_mixer->setOnline(true);
        m_mixer->unlockShowOperations();
        if (level == 2)
            m_mixer->lockAllShowOperations();
        else if (level == 1)
            m_mixer->lockVolatileShowOperations();
        else
            m_mixer->setOnline(false);
    }
    Q_INVOKABLE int showCount() const { return ShowDatabase::singleton()->getShowCount(); }
    Q_INVOKABLE QObject* showAt(int index) const { return ShowDatabase::singleton()->showAtIndex(index); }

    // Where the channel's block of the preset's type differs from the
    // preset's values: "key = channel value, preset value" lines.
    Q_INVOKABLE QStringList presetMismatches(Preset* preset, Channel* channel)
    {
        if (!preset || !channel)
            return { QStringLiteral("no preset or channel") };
        const QVariantMap wanted = readMap(preset->getPath() + QStringLiteral("/data"));
        if (wanted.isEmpty())
            return { QStringLiteral("the preset holds no values") };
        QTemporaryDir dir;
        std::unique_ptr<Preset> probe(Preset::presetWithPath(dir.filePath(QStringLiteral("probe")),
                                                             preset->presetType(), QStringLiteral("probe")));
        probe->copyFromChannel(channel);
        QStringList out;
        compare(wanted, readMap(dir.filePath(QStringLiteral("probe/data"))), QString(), &out);
        return out;
    }

    // Records every Qt warning from now until takeWarnings().
    Q_INVOKABLE void captureWarnings() { m_capture.reset(new MessageCapture); }
    Q_INVOKABLE QStringList takeWarnings()
    {
        const QStringList out = m_capture ? m_capture->messages(QtWarningMsg) : QStringList();
        m_capture.reset();
        return out;
    }

    // The user presets of the type as a fresh start reads them from disk.
    Q_INVOKABLE QStringList userPresetNamesAfterRestart(int type)
    {
        PresetDatabase reread(PresetDatabase::userPresetDatabase()->rootPath());
        QStringList names;
        for (QObject* o : reread.presetsForTypeAsObjects(Preset::PresetType(type)))
            names << qobject_cast<Preset*>(o)->getName();
        return names;
    }
    // A preset of the user library as a fresh start reads it, pasted onto
    // the channel: the mismatches as presetMismatches gives them.
    Q_INVOKABLE QStringList restartedUserPresetMismatches(int type, const QString& name, Channel* channel)
    {
        PresetDatabase reread(PresetDatabase::userPresetDatabase()->rootPath());
        for (QObject* o : reread.presetsForTypeAsObjects(Preset::PresetType(type))) {
            auto* preset = qobject_cast<Preset*>(o);
            if (preset->getName() == name)
                return presetMismatches(preset, channel);
        }
        return { name + QStringLiteral(" is not in the library") };
    }
    Q_INVOKABLE void clearUserPresets() { PresetDatabase::userPresetDatabase()->deleteAllPresets(); }

    // A picture file of the colour, for the picture menus.
    Q_INVOKABLE QString makePicture(const QString& colour)
    {
        const QString path = m_pictures.filePath(colour.mid(1) + QStringLiteral(".png"));
        QImage image(128, 128, QImage::Format_ARGB32);
        image.fill(QColor(colour));
        image.save(path);
        return path;
    }

    // A file named like a picture that holds no picture.
    Q_INVOKABLE QString makeBrokenPicture()
    {
        const QString path = m_pictures.filePath(QStringLiteral("broken.png"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("\x89PNG\r\n\x1a\nnot a picture at all");
        return path;
    }
    // The file's bytes, to see that it did not change.
    Q_INVOKABLE QString fileHash(const QString& path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    }

private:
    OrvDevice* mixerOfModel(int model)
    {
        if (model == int(m_mixer->model()))
            return m_mixer;
        std::unique_ptr<OrvDevice>& slot = m_others[model];
        if (!slot)
            slot.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(model),
                                                                             QStringLiteral("Other")));
        return slot.get();
    }

    OrvDevice* m_mixer;
    std::map<int, std::unique_ptr<OrvDevice>> m_others;
    std::unique_ptr<MessageCapture> m_capture;
    QTemporaryDir m_pictures;
};

class LibrarySetup : public QuickTestSetup
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) override
    {
        QuickTestSetup::qmlEngineAvailable(engine);
        qRegisterMetaType<Channel*>("Channel*");
        if (!m_mixer) {
            m_mixer.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                                                QStringLiteral("Offline Hollins")));
            OrvDevice* mixer = m_mixer.get();
            // The mixer list installs itself as the shows' way to the
            // current mixer when it is first asked for; it is made first,
            // so the test's mixer stays the current one.
            MixerManager::singleton();
            ShowDeviceLocator::install([mixer] { return mixer; }, [mixer] { return QList<OrvDevice*>({ mixer }); });
            ChannelServices::setCurrentDeviceProvider([mixer] { return mixer; });
            ShowDatabase::singleton()->loadShowOntoDevice(ShowDatabase::singleton()->defaultShowForDevice(mixer), mixer,
                                                          nullptr);
            m_library.reset(new TestLibrary(mixer));
        }
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("_testMixer"), m_mixer.get());
        context->setContextProperty(QStringLiteral("_testLibrary"), m_library.get());
        context->setContextProperty(QStringLiteral("_showDatabase"), ShowDatabase::singleton());
        context->setContextProperty(QStringLiteral("_userPresetDatabase"), PresetDatabase::userPresetDatabase());
        context->setContextProperty(QStringLiteral("_factoryPresetDatabase"), PresetDatabase::factoryPresetDatabase());
        context->setContextProperty(QStringLiteral("_presetClipboard"), PresetClipboard::singleton());
        context->setContextProperty(QStringLiteral("_globalSettings"), GlobalSettings::singleton());
        context->setContextProperty(QStringLiteral("_genericDialogController"), GenericDialogController::singleton());
        context->setContextProperty(QStringLiteral("_progressBarController"), ProgressBarController::singleton());
        context->setContextProperty(QStringLiteral("_rootPresenter"), RootPresenter::singleton());
        context->setContextProperty(QStringLiteral("_importExportPresenter"), ImportExportPresenter::singleton());
        context->setContextProperty(QStringLiteral("_orvdeviceinfo"), OrvDeviceInfo::singleton());
        context->setContextProperty(QStringLiteral("_photoViewController"), &m_photos);
        context->setContextProperty(QStringLiteral("_pointX"), 1.0);
        context->setContextProperty(QStringLiteral("_pointY"), 1.0);
    }

    void cleanupTestCase()
    {
        ChannelServices::setCurrentDeviceProvider(nullptr);
        ShowDeviceLocator::uninstall();
    }

private:
    std::unique_ptr<OrvDevice> m_mixer;
    std::unique_ptr<TestLibrary> m_library;
    PhotoViewController m_photos;
};

TESSARA_QUICK_TEST_MAIN(showviews, LibrarySetup)

#include "library_quick_main.moc"
