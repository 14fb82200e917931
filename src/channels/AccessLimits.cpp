/*
 * Builds the set of limits over one settings store and guards it with a passcode held as a digest.
 * Construction reads the passcode first, then creates the limits, which load their own states, and
 * last connects the channel limits to the shared signal. Being locked means nothing more than a
 * non-empty digest in memory; every limit asks for it through its parent before it changes.
 * Setting, migrating and removing a passcode all go through storePasscodeDigest(), which keeps
 * memory and store in step.
 */
#include "AccessLimits.h"

#include "GlobalSettings.h"
#include "PasscodeDigest.h"

#include <QSettings>

namespace {

// The accessors in the header pick limits by position, so the order must match them: "Pan" is 23,
// "Oscillator" 24. Each string is also a store key, so renaming one loses its saved state.
const char *const kNamedLimits[] = {
    "LR", "FX", "Mic Preamps", "Input DSP", "Master DSP", "Input Routing",
    "Master Routing", "Channel Mute", "Channel Solo", "Channel ID", "Presets",
    "Shows", "Mute Groups", "View Groups", "Group Assign", "Masters", "Overview",
    "Devices", "Settings", "Controllers", "I/O Patchbay", "Record/Play",
    "Quick Access", "Pan", "Oscillator"
};

// The clear passcode of earlier versions, read once and removed.
const char kClearPasscodeKey[] = "passcode";
const char kHashKey[] = "passcodeHash";
const char kSaltKey[] = "passcodeSalt";
const char kIterationsKey[] = "passcodeIterations";

} // namespace

AccessLimits *AccessLimits::singleton()
{
    static AccessLimits instance(new QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                               QString::fromLatin1(GlobalSettings::organizationName),
                                               QStringLiteral("Tessara")));
    return &instance;
}

AccessLimits::AccessLimits(QSettings *store, QObject *parent)
    : QObject(parent)
    , m_settings(store)
{
    if (m_settings)
        m_settings->setParent(this);

    readPasscode();

    for (const char *name : kNamedLimits)
        m_named.append(new AccessLimit(this, QString::fromLatin1(name), m_settings));

    // Names count from 1 while the accessors count from 0: aux(0) is "Aux 1" and aux(13) is "Aux
    // 14".
    auto makeList = [this](QList<AccessLimit *> &list, const QString &word, int count) {
        for (int i = 1; i <= count; ++i)
            list.append(new AccessLimit(this, word + QLatin1Char(' ') + QString::number(i), m_settings));
    };
    makeList(m_auxes, QStringLiteral("Aux"), 14);
    makeList(m_subgroups, QStringLiteral("Subgroup"), 6);
    makeList(m_vcas, QStringLiteral("VCA"), 6);
    makeList(m_matrices, QStringLiteral("Matrix"), 6);

    // Needs the filled lists, since lr() and fx() read m_named. Coming last, it also keeps the
    // signals sent during loading from being relayed.
    hookChannelLimitsUpToSignal();
}

void AccessLimits::readPasscode()
{
    if (!m_settings)
        return;

    const QString clearKey = QString::fromLatin1(kClearPasscodeKey);
    if (m_settings->contains(clearKey)) {
        // An earlier version's key is the latest word on the passcode: it
        // either sets one (kept from now on as a digest) or, empty, says the
        // limits were unlocked there.
        const QString clear = m_settings->value(clearKey).toString();
        m_settings->remove(clearKey);
        if (clear.isEmpty()) {
            storePasscodeDigest(QByteArray(), QByteArray(), 0);
        } else {
            const QByteArray salt = PasscodeDigest::newSalt();
            storePasscodeDigest(PasscodeDigest::digest(clear, salt, PasscodeDigest::defaultIterations),
                                salt, PasscodeDigest::defaultIterations);
        }
        m_settings->sync();
        return;
    }

    m_passcodeHash = QByteArray::fromBase64(m_settings->value(QString::fromLatin1(kHashKey)).toByteArray());
    m_passcodeSalt = QByteArray::fromBase64(m_settings->value(QString::fromLatin1(kSaltKey)).toByteArray());
    m_passcodeIterations = m_settings->value(QString::fromLatin1(kIterationsKey), 0).toInt();
    // A digest that cannot be checked would lock the limits for good; a
    // damaged record counts as no passcode.
    if (m_passcodeHash.size() != PasscodeDigest::keyBytes || m_passcodeSalt.isEmpty()
        || m_passcodeIterations < PasscodeDigest::minIterations
        || m_passcodeIterations > PasscodeDigest::maxIterations) {
        // Only memory is cleared; the damaged record stays in the store until a passcode is next
        // stored or removed.
        m_passcodeHash.clear();
        m_passcodeSalt.clear();
        m_passcodeIterations = 0;
    }
}

// An empty hash means no passcode and removes all three keys. Syncing and emitting passcodeChanged
// are left to the callers.
void AccessLimits::storePasscodeDigest(const QByteArray &hash, const QByteArray &salt, int iterations)
{
    m_passcodeHash = hash;
    m_passcodeSalt = salt;
    m_passcodeIterations = iterations;
    if (!m_settings)
        return;
    if (hash.isEmpty()) {
        m_settings->remove(QString::fromLatin1(kHashKey));
        m_settings->remove(QString::fromLatin1(kSaltKey));
        m_settings->remove(QString::fromLatin1(kIterationsKey));
    } else {
        m_settings->setValue(QString::fromLatin1(kHashKey), QString::fromLatin1(hash.toBase64()));
        m_settings->setValue(QString::fromLatin1(kSaltKey), QString::fromLatin1(salt.toBase64()));
        m_settings->setValue(QString::fromLatin1(kIterationsKey), iterations);
    }
}

bool AccessLimits::setPasscode(const QString &passcode)
{
    if (isLocked())
        return false;
    if (passcode.isEmpty()) {
        storePasscodeDigest(QByteArray(), QByteArray(), 0);
    } else {
        // The salt and iteration count are stored beside the digest because checkPasscode() must
        // repeat the derivation with the same values.
        const QByteArray salt = PasscodeDigest::newSalt();
        storePasscodeDigest(PasscodeDigest::digest(passcode, salt, PasscodeDigest::defaultIterations),
                            salt, PasscodeDigest::defaultIterations);
    }
    if (m_settings)
        m_settings->sync();
    emit passcodeChanged();
    return true;
}

bool AccessLimits::checkPasscode(const QString &candidate) const
{
    if (!isLocked())
        return false;
    // Uses the stored iteration count, not the default, so a digest made with another accepted
    // count still matches.
    return PasscodeDigest::equalDigests(
        PasscodeDigest::digest(candidate, m_passcodeSalt, m_passcodeIterations), m_passcodeHash);
}

bool AccessLimits::unlock(const QString &candidate)
{
    if (!checkPasscode(candidate))
        return false;
    // Only the lock goes; every limit keeps its on or off state.
    storePasscodeDigest(QByteArray(), QByteArray(), 0);
    if (m_settings)
        m_settings->sync();
    emit passcodeChanged();
    return true;
}

void AccessLimits::hookChannelLimitsUpToSignal()
{
    QList<AccessLimit *> channelLimits { lr(), fx() };
    channelLimits << m_auxes << m_subgroups << m_vcas << m_matrices;
    // Qt::UniqueConnection refuses a duplicate connection, so a second run does not double the
    // signal.
    for (AccessLimit *limit : channelLimits)
        connect(limit, &AccessLimit::enabledChanged, this, &AccessLimits::channelLimitDidChange,
                Qt::UniqueConnection);
}

QList<AccessLimit *> AccessLimits::allLimits() const
{
    QList<AccessLimit *> all = m_named;
    all << m_auxes << m_subgroups << m_vcas << m_matrices;
    return all;
}

void AccessLimits::turnAllOn()
{
    // Each limit that changes is stored and announced by itself: with all off and unlocked,
    // channelLimitDidChange fires 34 times (LR, FX and 32 buses).
    for (AccessLimit *limit : allLimits())
        limit->setEnabled(true);
}

void AccessLimits::turnAllOff()
{
    for (AccessLimit *limit : allLimits())
        limit->setEnabled(false);
}
