/*
 * Keeps the program's settings in one INI file behind a mutex, so that they can be read and
 * changed from more than one thread. Typed getters and setters and the generic value calls go
 * through read() and write(). write() changes the store in memory and commits the file at once.
 * When the file cannot be written, the change stays in memory, where reads still find it, and a
 * timer on the object's own thread retries until the file takes it. The first store error is
 * remembered and, when a write meets it, signalled once. Numbers are checked as they are read, not
 * as they are stored.
 */
#include "GlobalSettings.h"
#include "LibraryFolder.h"
#include "LogCategories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QtDebug>

#include <cmath>

const char* const GlobalSettings::fileName = "TS5settings";
const char* const GlobalSettings::organizationName = "Tolvan";
const char* const GlobalSettings::organizationDomain = "tolvan.example";
const char* const GlobalSettings::applicationName = "Tessara";

namespace {

// The first-run defaults, the getters and the setters share these keys. The part before the slash
// is the INI section; changing either part leaves a user's stored value behind under the old key.
const QString kDefaultOutputEqView = QStringLiteral("settings/defaultOutputEqView");
const QString kRtaFollow = QStringLiteral("settings/rtaFollow");
const QString kRtaPeakHold = QStringLiteral("settings/rtaPeakHold");
const QString kMeterPeakHold = QStringLiteral("settings/meterPeakHold");
const QString kMeterClipHold = QStringLiteral("settings/meterClipHold");
const QString kTalkbackMode = QStringLiteral("settings/talkbackMode");
const QString kConfirmSnapshotRecall = QStringLiteral("settings/confirmSnapshotRecall");
const QString kConfirmPresetRecall = QStringLiteral("settings/confirmPresetRecall");
const QString kRetailMode = QStringLiteral("settings/retailMode");
const QString kUiScale = QStringLiteral("settings/uiScale");
const QString kUseTabletAppStyle = QStringLiteral("settings/useTabletAppStyle");
const QString kFixedDevices = QStringLiteral("fixedDevices/fixedDevices");

} // namespace

GlobalSettings* GlobalSettings::singleton()
{
    static GlobalSettings* const instance = [] {
        // Qt builds its per-application folders from these names, so they are set before the
        // settings path is asked for.
        QCoreApplication::setOrganizationName(QString::fromLatin1(organizationName));
        QCoreApplication::setOrganizationDomain(QString::fromLatin1(organizationDomain));
        QCoreApplication::setApplicationName(QString::fromLatin1(applicationName));
        auto* settings = new GlobalSettings(settingsPath());
        // The first call may come from another thread. Moving the object takes its child timer
        // along, so retries run on the application's thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            settings->moveToThread(app->thread());
        return settings;
    }();
    return instance;
}

QString GlobalSettings::settingsPath()
{
    return LibraryFolder::path() + QLatin1Char('/')
        + QString::fromLatin1(fileName);
}

bool GlobalSettings::parseDottedDecimal(const QString& text, QHostAddress* address)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    quint32 value = 0;
    for (int i = 1; i <= 4; ++i) {
        const int part = match.capturedRef(i).toInt();
        // The pattern lets through up to three digits, so 256 to 999 are refused here.
        if (part > 255)
            return false;
        value = (value << 8) | quint32(part);
    }
    if (address)
        address->setAddress(value);
    return true;
}

GlobalSettings::GlobalSettings(const QString& path, QObject* parent)
    : QObject(parent)
    , m_retry(new QTimer(this))
{
    qCDebug(lcApp, "TS5settings path = %s", qPrintable(path));
    m_retry->setInterval(retryIntervalMs);
    connect(m_retry, &QTimer::timeout, this, [this] {
        if (saveAgain())
            m_retry->stop();
    });
    // The last chance for changes the file has not taken yet.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (!saveAgain())
                qCWarning(lcApp, "** the settings file %s did not take the last changes",
                          qPrintable(m_store->fileName()));
        });
    }
    // Asked before the store is opened, so that a file made by this run cannot pass for one from
    // an earlier run.
    const bool firstRun = !QFileInfo::exists(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_store = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (firstRun) {
        writeDefaults();
    } else {
        // An existing file gets no defaults for keys it lacks. An error here is only logged and
        // remembered for hasStoreFailed(); no one can be connected to storeFailed() during
        // construction.
        QMutexLocker locker(&m_lock);
        if (noteStoreStatus())
            qCWarning(lcApp, "** could not read the settings file %s", qPrintable(path));
    }
}

GlobalSettings::~GlobalSettings()
{
    QMutexLocker locker(&m_lock);
    commitLocked();
}

void GlobalSettings::writeDefaults()
{
    // The values go straight to the store rather than through write(), so the whole set costs one
    // commit instead of one for each key.
    QMutexLocker locker(&m_lock);
    m_store->setValue(kDefaultOutputEqView, 0);
    m_store->setValue(kRtaFollow, 1);
    m_store->setValue(kRtaPeakHold, 0);
    m_store->setValue(kMeterPeakHold, 0);
    m_store->setValue(kMeterClipHold, 1);
    m_store->setValue(kTalkbackMode, 0);
    m_store->setValue(kConfirmSnapshotRecall, 1);
    m_store->setValue(kConfirmPresetRecall, 1);
    m_store->setValue(kRetailMode, 0);
    m_store->setValue(kUiScale, 0);
    m_store->setValue(kUseTabletAppStyle, 1);
    m_store->setValue(QStringLiteral("recording/wiredSampleRate"), 48000);
    m_store->setValue(QStringLiteral("recording/wiredBitDepth"), 24);
    m_store->setValue(QStringLiteral("controller/currentSlot"), -1);
    m_store->setValue(QStringLiteral("controller/followMode"), 0);
    m_store->setValue(QStringLiteral("controller/followChannel"), 1);
    m_store->setValue(QStringLiteral("controller/followMix"), 1);
    m_store->setValue(QStringLiteral("controller/followView"), 1);
    m_store->setValue(QStringLiteral("controller/position"), 0);
    m_store->setValue(kFixedDevices, QStringList());
    // Queued, so that the timer starts on the thread it lives in when the call is delivered, even
    // if singleton() has moved this object meanwhile.
    if (!commitLocked())
        QMetaObject::invokeMethod(m_retry, QOverload<>::of(&QTimer::start), Qt::QueuedConnection);
    if (noteStoreStatus())
        qCWarning(lcApp, "** could not write the settings file %s", qPrintable(m_store->fileName()));
}

bool GlobalSettings::hasStoreFailed() const
{
    // Tells whether an error was ever seen: a later successful commit does not clear it. Whether
    // changes are still held back is what hasUnsavedChanges() tells.
    QMutexLocker locker(&m_lock);
    return m_storeFailed;
}

bool GlobalSettings::hasUnsavedChanges() const
{
    QMutexLocker locker(&m_lock);
    return m_unsaved;
}

// Run by the retry timer and once more when the application quits. With nothing held back it is a
// plain sync. A false result does not start the timer; that is left to the caller.
bool GlobalSettings::saveAgain()
{
    QMutexLocker locker(&m_lock);
    return commitLocked();
}

// The caller holds m_lock. Returns true unless the file could not be written; m_unsaved then stays
// set and sends the next call down the path with a fresh store.
bool GlobalSettings::commitLocked()
{
    if (!m_unsaved) {
        m_store->sync();
        // Only a file that could not be written holds changes back; one that
        // could not be read is said, not written over again and again.
        if (m_store->status() != QSettings::AccessError)
            return true;
        m_unsaved = true;
        return false;
    }
    // A store keeps its first error for good, so whether the file takes the
    // changes now is asked of a fresh store over it, which then takes the
    // old one's place.
    auto fresh = std::make_unique<QSettings>(m_store->fileName(), QSettings::IniFormat);
    // All keys are copied, not just the changed ones, so a value altered in the file by someone
    // else in the meantime is overwritten by the one held here.
    const QStringList keys = m_store->allKeys();
    for (const QString& key : keys)
        fresh->setValue(key, m_store->value(key));
    fresh->sync();
    if (fresh->status() == QSettings::AccessError)
        return false;
    // Swapped only after the file took everything. On a failure above, the old store remains with
    // the changes still in it.
    m_store = std::move(fresh);
    m_unsaved = false;
    qCInfo(lcApp, "the settings file %s took the changes held", qPrintable(m_store->fileName()));
    return true;
}

// Returns true once, for the first error of either kind, reading or writing, so the caller knows
// to report it. The caller holds m_lock.
bool GlobalSettings::noteStoreStatus()
{
    // Once an error is seen the store refuses to write over the file, so
    // every later change would fail the same way: one report is enough.
    if (m_storeFailed || m_store->status() == QSettings::NoError)
        return false;
    m_storeFailed = true;
    return true;
}

void GlobalSettings::signalStoreFailure()
{
    emit storeFailed();
}

QVariant GlobalSettings::read(const QString& key, const QVariant& defaultValue)
{
    QMutexLocker locker(&m_lock);
    return m_store->value(key, defaultValue);
}

void GlobalSettings::write(const QString& key, const QVariant& value)
{
    QMutexLocker locker(&m_lock);
    // A value the file already holds is not written again: start-up stores
    // the tablet style every time, and each write commits the whole file.
    if (m_store->contains(key) && m_store->value(key) == value)
        return;
    // From here on reads return the new value, whether or not the commit succeeds.
    m_store->setValue(key, value);
    if (!commitLocked()) {
        // Tried again until the file takes it (the timer lives on this
        // object's thread; a write may come from another).
        QMetaObject::invokeMethod(m_retry, QOverload<>::of(&QTimer::start), Qt::QueuedConnection);
    }
    if (!noteStoreStatus())
        return;
    qCWarning(lcApp, "** could not write the settings file %s", qPrintable(m_store->fileName()));
    // Released before the signal, because a directly connected slot that reads a setting takes
    // m_lock again.
    locker.unlock();
    signalStoreFailure();
}

// A missing key and a bad value differ: for rtaFollow (0 to 1, first-run value 1) a missing key
// gives 0, while a stored 5 or a word gives 1.
int GlobalSettings::readInt(const QString& key, int lowest, int highest, int firstRunValue)
{
    // A missing key reads 0, as it always has.
    const QVariant stored = read(key);
    if (!stored.isValid())
        return 0;
    bool ok = false;
    const int value = stored.toInt(&ok);
    return !ok || value < lowest || value > highest ? firstRunValue : value;
}

// The last argument repeats what writeDefaults() stores for the key, so the two should change
// together; the clip hold below is the exception.
int GlobalSettings::getDefaultOutputEqView() { return readInt(kDefaultOutputEqView, 0, 1, 0); }
int GlobalSettings::getRtaFollow() { return readInt(kRtaFollow, 0, 1, 1); }
int GlobalSettings::getRtaPeakHold() { return readInt(kRtaPeakHold, 0, 2, 0); }
int GlobalSettings::getMeterPeakHold() { return readInt(kMeterPeakHold, 0, 2, 0); }
// A hold the meters do not know has always held as the fast one.
int GlobalSettings::getMeterClipHold() { return readInt(kMeterClipHold, 0, 2, 0); }
int GlobalSettings::getTalkbackMode() { return readInt(kTalkbackMode, 0, 2, 0); }
int GlobalSettings::getConfirmSnapshotRecall() { return readInt(kConfirmSnapshotRecall, 0, 1, 1); }
int GlobalSettings::getConfirmPresetRecall() { return readInt(kConfirmPresetRecall, 0, 1, 1); }
int GlobalSettings::getRetailMode() { return readInt(kRetailMode, 0, 1, 0); }
int GlobalSettings::getTabletModeActive() { return readInt(kUseTabletAppStyle, 0, 1, 1); }

// 0 is automatic; the choices offered run up to 2. Anything else (a huge
// number reads as infinity) is taken as automatic.
double GlobalSettings::getUiScale()
{
    // A missing key or text that is no number converts to 0.0, which is automatic too. A stored
    // 3.5 also gives 0.0, not the nearest limit.
    const double scale = read(kUiScale).toDouble();
    return std::isfinite(scale) && scale >= 0.0 && scale <= 2.0 ? scale : 0.0;
}

// Only entries a mixer can be made from: a mixer model and a strict address,
// each once, in the canonical form addFixedIP writes.
QStringList GlobalSettings::getFixedIPs()
{
    QStringList entries;
    const QStringList stored = read(kFixedDevices).toStringList();
    for (const QString& text : stored) {
        const int slash = text.indexOf(QLatin1Char('/'));
        if (slash < 0)
            continue;
        bool ok = false;
        const int model = text.leftRef(slash).toInt(&ok);
        // Checked before the cast below, so that no number outside the known models becomes an
        // enum value.
        if (!ok || model < TolvanEnums::CORVANE_MODEL_ARDWICK || model > TolvanEnums::CORVANE_MODEL_HOLLINS)
            continue;
        // Rebuilding the entry makes different spellings equal: a blank before the address
        // disappears, and the second copy is then dropped as a duplicate.
        const QString entry = fixedDeviceEntry(text.mid(slash + 1), TolvanEnums::CORVANE_model(model));
        if (!entry.isEmpty() && !entries.contains(entry))
            entries.append(entry);
    }
    return entries;
}

// Typed setters store and signal every time, changed or not.
void GlobalSettings::setDefaultOutputEqView(int value) { write(kDefaultOutputEqView, value); emit defaultOutputEqViewChanged(); }
// Stored first, so a slot that reads the setting back sees the new value. The range is not checked
// here: setRtaFollow(5) stores 5 and getRtaFollow() then returns 1.
void GlobalSettings::setRtaFollow(int value) { write(kRtaFollow, value); emit rtaFollowChanged(); }
void GlobalSettings::setRtaPeakHold(int value) { write(kRtaPeakHold, value); emit rtaPeakHoldChanged(); }
void GlobalSettings::setMeterPeakHold(int value) { write(kMeterPeakHold, value); emit meterPeakHoldChanged(); }
void GlobalSettings::setMeterClipHold(int value) { write(kMeterClipHold, value); emit meterClipHoldChanged(); }
void GlobalSettings::setTalkbackMode(int value) { write(kTalkbackMode, value); emit talkbackModeChanged(); }
void GlobalSettings::setConfirmSnapshotRecall(int value) { write(kConfirmSnapshotRecall, value); emit confirmSnapshotRecallChanged(); }
void GlobalSettings::setConfirmPresetRecall(int value) { write(kConfirmPresetRecall, value); emit confirmPresetRecallChanged(); }
void GlobalSettings::setRetailMode(int value) { write(kRetailMode, value); emit retailModeChanged(); }
void GlobalSettings::setUiScale(double value) { write(kUiScale, value); emit uiScaleChanged(); }
void GlobalSettings::setTabletModeActive(int value) { write(kUseTabletAppStyle, value); emit tabletModeActiveChanged(); }

// The one place that forms the "model/address" text, so adding, removing and reading compare like
// with like. An empty result means the address was refused.
QString GlobalSettings::fixedDeviceEntry(const QString& IP, TolvanEnums::CORVANE_model model)
{
    QHostAddress address;
    if (!parseDottedDecimal(IP, &address))
        return QString();
    return QString::number(int(model)) + QLatin1Char('/') + address.toString();
}

void GlobalSettings::addFixedIP(QString IP, TolvanEnums::CORVANE_model model)
{
    const QString entry = fixedDeviceEntry(IP, model);
    if (entry.isEmpty())
        return;
    // This is the filtered list, so writing it back also removes stored entries that getFixedIPs()
    // skips. The same address under another model counts as a separate entry.
    QStringList list = getFixedIPs();
    if (list.contains(entry))
        return;
    list.append(entry);
    write(kFixedDevices, list);
    emit fixedIPListChanged();
}

void GlobalSettings::removeFixedIP(QString IP, TolvanEnums::CORVANE_model model)
{
    const QString entry = fixedDeviceEntry(IP, model);
    if (entry.isEmpty())
        return;
    QStringList list = getFixedIPs();
    // Nothing is written or signalled when the entry was not in the list.
    if (list.removeAll(entry) == 0)
        return;
    write(kFixedDevices, list);
    emit fixedIPListChanged();
}

void GlobalSettings::setValue(const QString& key, const QVariant& value)
{
    write(key, value);
    // Sent even when the value was already stored. The typed signals are not: setting
    // "settings/rtaFollow" this way does not emit rtaFollowChanged(), and setRtaFollow() does not
    // emit this one.
    emit globalSettingChanged(key, value);
}

// These return what is stored without the range checks of the typed getters.
QVariant GlobalSettings::value(const QString& key, const QVariant& defaultValue) { return read(key, defaultValue); }
QVariant GlobalSettings::value(const QString& key) { return read(key); }
// The default stands in for a missing key only; a stored text that is no number gives 0, whatever
// the default.
int GlobalSettings::intValue(const QString& key, int defaultValue) { return read(key, defaultValue).toInt(); }
int GlobalSettings::intValue(const QString& key) { return read(key, 0).toInt(); }
float GlobalSettings::floatValue(const QString& key, float defaultValue) { return read(key, defaultValue).toFloat(); }
float GlobalSettings::floatValue(const QString& key) { return read(key, 0.0f).toFloat(); }
