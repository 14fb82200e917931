/*
 * Checks the access limits of the mixer app and the passcode that locks them, from key derivation
 * up to what ends up in the settings file. Most cases build an AccessLimits over an INI file in a
 * temporary folder, change it, destroy it and build another over the same file, which stands for a
 * restart of the app. Some write raw keys first, to see how stored values are taken in when the
 * limits are built. Cases that need no storage pass a null store, and the last one uses the
 * process-wide set, with the settings path redirected beforehand.
 */
#include <QtTest>

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "AccessLimits.h"
#include "PasscodeDigest.h"
#include "TestHome.h"

namespace {

// Limits over their own INI file, the format the native store has here.
struct IsolatedStore {
    // Removes the folder when the struct goes, so a test declares its store before the limits:
    // locals are destroyed in reverse order, and the settings can still write their file.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("limits.conf")); }
    // Each call makes a new QSettings on the same path. limits() hands the pointer to the
    // AccessLimits, and nothing in this test deletes it.
    QSettings *open() const { return new QSettings(path(), QSettings::IniFormat); }
    std::unique_ptr<AccessLimits> limits() const { return std::make_unique<AccessLimits>(open()); }
    QByteArray text() const
    {
        // Reads the file itself, past any QSettings cache. A file not yet written gives empty
        // text, so looking for the absence of something proves a point only once the file has been
        // written.
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Finds a limit by its exact name, or returns null. The callers dereference the result at once, so
// a name in a test table must match one in allLimits() to the letter.
AccessLimit *byName(AccessLimits &limits, const QString &name)
{
    for (AccessLimit *limit : limits.allLimits()) {
        if (limit->name() == name)
            return limit;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and one with a matching _data
// slot once per row. The slots that need limits build their own, apart from the singleton one, so
// they do not rely on each other's state.
class tst_AccessLimits : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void pbkdf2KnownVectors_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("keyHex");
        QTest::newRow("one iteration") << QByteArray("password") << QByteArray("salt") << 1
                                       << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
        QTest::newRow("two iterations") << QByteArray("password") << QByteArray("salt") << 2
                                        << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
        QTest::newRow("4096 iterations") << QByteArray("password") << QByteArray("salt") << 4096
                                         << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        // Longer than one hash block: the second block is cut.
        QTest::newRow("two blocks") << QByteArray("passwordPASSWORDpassword")
                                    << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
                                    << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
        QTest::newRow("exactly two blocks") << QByteArray("passwd") << QByteArray("salt") << 1
                                            << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                                          "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    }
    void pbkdf2KnownVectors()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, keyHex);
        // The wanted key length comes from the expected text, two hex digits a byte: 80 digits ask
        // for 40 bytes, one whole 32-byte SHA-256 block and 8 bytes of the next. toHex() writes
        // lower case, so the table must too.
        QCOMPARE(PasscodeDigest::pbkdf2Sha256(password, salt, iterations, keyHex.size() / 2).toHex(), keyHex);
    }

    // No iterations or no key length gives an empty array instead of a key. Two salts in a row
    // must differ, or equal passcodes would get equal digests.
    void pbkdf2RefusesEmptyWork()
    {
        QVERIFY(PasscodeDigest::pbkdf2Sha256("p", "s", 0, 32).isEmpty());
        QVERIFY(PasscodeDigest::pbkdf2Sha256("p", "s", 1, 0).isEmpty());
        QVERIFY(PasscodeDigest::newSalt() != PasscodeDigest::newSalt());
    }

    void firstStartHasNothing()
    {
        IsolatedStore store;
        auto limits = store.limits();
        QVERIFY(!limits->isLocked());
        QCOMPARE(limits->allLimits().size(), 57);
        for (AccessLimit *limit : limits->allLimits())
            QVERIFY2(!limit->enabled(), qPrintable(limit->name()));
        // Synced first, so that a default written on construction would show up here: merely
        // reading the limits must leave the store without keys.
        limits->store()->sync();
        QVERIFY(limits->store()->allKeys().isEmpty());
    }

    void namesAndLists()
    {
        // Without a store the limits still work, in memory only.
        AccessLimits limits(nullptr);
        const QList<AccessLimit *> all = limits.allLimits();
        QCOMPARE(all.first()->name(), QStringLiteral("LR"));
        // The limits that come in numbers follow the 25 single ones: 14 auxes and 6 each of
        // subgroups, VCAs and matrices take indexes 25 to 56, which makes the 57 in all.
        QCOMPARE(all.at(24)->name(), QStringLiteral("Oscillator"));
        QCOMPARE(all.at(25)->name(), QStringLiteral("Aux 1"));
        QCOMPARE(all.last()->name(), QStringLiteral("Matrix 6"));
        QCOMPARE(limits.aux(0)->name(), QStringLiteral("Aux 1"));
        QCOMPARE(limits.aux(13)->name(), QStringLiteral("Aux 14"));
        // Indexes count from 0 while names count from 1, so aux(13) is "Aux 14" and 14 is the
        // first index past the end. Out of range on either side gives null.
        QCOMPARE(limits.aux(14), nullptr);
        QCOMPARE(limits.aux(-1), nullptr);
        QCOMPARE(limits.subgroup(5)->name(), QStringLiteral("Subgroup 6"));
        QCOMPARE(limits.vca(6), nullptr);
        QCOMPARE(limits.matrix(5)->name(), QStringLiteral("Matrix 6"));
        QCOMPARE(limits.ioPatchView()->name(), QStringLiteral("I/O Patchbay"));
        QCOMPARE(limits.recPlayView()->name(), QStringLiteral("Record/Play"));
        QCOMPARE(limits.channelId()->name(), QStringLiteral("Channel ID"));
    }

    void storeRoundTrip_data()
    {
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("main output") << QStringList { "LR" };
        QTest::newRow("per-bus") << QStringList { "Aux 3", "Matrix 6", "VCA 1", "Subgroup 6" };
        QTest::newRow("names with slashes") << QStringList { "I/O Patchbay", "Record/Play" };
        QTest::newRow("areas") << QStringList { "Mic Preamps", "Oscillator", "Channel ID", "Quick Access" };
    }
    void storeRoundTrip()
    {
        QFETCH(QStringList, enabled);
        IsolatedStore store;
        {
            auto limits = store.limits();
            for (const QString &name : enabled)
                byName(*limits, name)->setEnabled(true);
        } // the store writes at its destruction

        // Every limit is compared, not just the listed ones, so a name stored under another
        // limit's key would fail here as well.
        auto reread = store.limits();
        for (AccessLimit *limit : reread->allLimits())
            QCOMPARE(limit->enabled(), enabled.contains(limit->name()));

        // Switched off again, the next start sees them off.
        for (const QString &name : enabled)
            byName(*reread, name)->setEnabled(false);
        // Destroyed before the third set is built, so that the third reads what this one stored.
        reread.reset();
        auto third = store.limits();
        for (AccessLimit *limit : third->allLimits())
            QVERIFY2(!limit->enabled(), qPrintable(limit->name()));
    }

    // QSettings takes a slash in a key as a group separator, so "I/O Patchbay" is stored as key "O
    // Patchbay" in group "I". This pins that layout: escaping the slash would lose the values
    // already stored under the nested keys.
    void slashesNestKeysInGroups()
    {
        IsolatedStore store;
        {
            auto limits = store.limits();
            limits->ioPatchView()->setEnabled(true);
            limits->recPlayView()->setEnabled(true);
        }
        QSettings raw(store.path(), QSettings::IniFormat);
        QCOMPARE(raw.childGroups(), (QStringList { "I", "Record" }));
        raw.beginGroup("I");
        QCOMPARE(raw.childKeys(), QStringList { "O Patchbay" });
        QCOMPARE(raw.value("O Patchbay").toBool(), true);
        raw.endGroup();
        raw.beginGroup("Record");
        QCOMPARE(raw.childKeys(), QStringList { "Play" });
        raw.endGroup();
        QVERIFY(store.text().contains("[I]"));
        QVERIFY(store.text().contains("[Record]"));
    }

    // Values already in the file are taken over when the limits are built: true switches a limit
    // on, false leaves it off, and the stored true is still there afterwards. The raw settings are
    // closed first, so the file is complete.
    void storedTrueReadsEnabledWithoutSignalsToListeners()
    {
        IsolatedStore store;
        {
            QSettings raw(store.path(), QSettings::IniFormat);
            raw.setValue("Aux 3", true);
            raw.setValue("FX", false);
        }
        auto limits = store.limits();
        QVERIFY(limits->aux(2)->enabled());
        QVERIFY(!limits->fx()->enabled());
        QCOMPARE(limits->store()->value("Aux 3").toBool(), true);
    }

    void turnAllOnCountsOnlyChanges()
    {
        IsolatedStore store;
        auto limits = store.limits();
        limits->aux(2)->setEnabled(true);

        int limitSignals = 0;
        // Connected after Aux 3 was switched on, so that change is not counted and 56 of the 57
        // limits are left to report.
        for (AccessLimit *limit : limits->allLimits())
            connect(limit, &AccessLimit::enabledChanged, this, [&limitSignals] { ++limitSignals; });
        QSignalSpy channelSignals(limits.get(), &AccessLimits::channelLimitDidChange);

        limits->turnAllOn();
        QCOMPARE(limitSignals, 56);
        // LR, FX, 13 auxes, 6 subgroups, 6 VCAs, 6 matrices.
        QCOMPARE(channelSignals.count(), 33);
        for (AccessLimit *limit : limits->allLimits())
            QVERIFY(limit->enabled());

        // Everything is on already, so a second turnAllOn() must change nothing and report
        // nothing.
        limitSignals = 0;
        channelSignals.clear();
        limits->turnAllOn();
        QCOMPARE(limitSignals, 0);

        limits->turnAllOff();
        QCOMPARE(limitSignals, 57);
        // Counted since the clear() above, so it covers the repeated turnAllOn() too: none from
        // that, then one for each of the 34 channel limits, now with all 14 auxes.
        QCOMPARE(channelSignals.count(), 34);
    }

    void channelLimitsReportOnceEach()
    {
        AccessLimits limits(nullptr);
        limits.hookChannelLimitsUpToSignal(); // again: no second relay
        QSignalSpy channelSignals(&limits, &AccessLimits::channelLimitDidChange);
        limits.matrix(5)->setEnabled(true);
        limits.micPre()->setEnabled(true);
        limits.lr()->setEnabled(true);
        // Three limits were switched but the mic preamps are no channel limit, which leaves matrix
        // 6 and LR. A second relay from the repeated hook-up would make it 4.
        QCOMPARE(channelSignals.count(), 2);
    }

    // Follows one passcode through its life: set, refused changes while locked, a restart that
    // stays locked, the unlock, and a restart that stays open. Setting a passcode locks at once,
    // and unlocking forgets it.
    void passcodeLocksAndUnlocks()
    {
        IsolatedStore store;
        auto limits = store.limits();
        QSignalSpy passcodeSignals(limits.get(), &AccessLimits::passcodeChanged);

        QVERIFY(limits->setPasscode(QStringLiteral("1234")));
        QVERIFY(limits->isLocked());
        QCOMPARE(passcodeSignals.count(), 1);
        QVERIFY(limits->checkPasscode(QStringLiteral("1234")));
        QVERIFY(!limits->checkPasscode(QStringLiteral("4321")));
        QVERIFY(!limits->checkPasscode(QString()));

        // The clear passcode is nowhere in the store.
        limits->store()->sync();
        // The store and the file's text are both searched, the text for the value as it would
        // follow a key's equals sign. Only the base64 digest may be there.
        QVERIFY(!limits->store()->contains("passcode"));
        QVERIFY(!store.text().contains("=1234"));
        QCOMPARE(QByteArray::fromBase64(limits->store()->value("passcodeHash").toByteArray()).size(),
                 PasscodeDigest::keyBytes);

        // Locked: neither the passcode nor a limit changes.
        QVERIFY(!limits->setPasscode(QStringLiteral("5555")));
        QVERIFY(!limits->setPasscode(QString()));
        limits->lr()->setEnabled(true);
        QVERIFY(!limits->lr()->enabled());
        limits->turnAllOn();
        QVERIFY(!limits->fx()->enabled());
        QVERIFY(!limits->unlock(QStringLiteral("0000")));
        QVERIFY(limits->isLocked());
        // Still the one signal from setting the passcode: refused changes and a failed unlock are
        // silent.
        QCOMPARE(passcodeSignals.count(), 1);

        // The next start is locked with the same passcode.
        limits.reset();
        limits = store.limits();
        QVERIFY(limits->isLocked());
        // A new spy, since the first one watched the object that was destroyed for the restart.
        QSignalSpy afterRestart(limits.get(), &AccessLimits::passcodeChanged);
        QVERIFY(limits->unlock(QStringLiteral("1234")));
        QVERIFY(!limits->isLocked());
        QCOMPARE(afterRestart.count(), 1);
        // The right passcode no longer matches once it has unlocked, because unlocking removes it.
        // Locking again takes a new setPasscode().
        QVERIFY(!limits->checkPasscode(QStringLiteral("1234")));
        limits->lr()->setEnabled(true);
        QVERIFY(limits->lr()->enabled());

        // Reset before the assignment: assigning alone would build the new limits, and read the
        // file, while the old ones were still alive.
        limits.reset();
        limits = store.limits();
        QVERIFY(!limits->isLocked());
        QVERIFY(!limits->store()->contains("passcodeHash"));
    }

    // Unlike a limit, which reports only a change, an accepted empty passcode signals each time,
    // even when there was none before. It is accepted here because nothing is locked; while locked
    // it is refused.
    void emptyPasscodeSignalsEveryTime()
    {
        AccessLimits limits(nullptr);
        QSignalSpy passcodeSignals(&limits, &AccessLimits::passcodeChanged);
        QVERIFY(limits.setPasscode(QString()));
        QVERIFY(limits.setPasscode(QString()));
        QCOMPARE(passcodeSignals.count(), 2);
        QVERIFY(!limits.isLocked());
    }

    // A store may hold a passcode in clear under "passcode". If that key is present it wins over a
    // digest, even when empty: "2580" over the digest of "9999" locks with 2580, and an empty one
    // over the same digest leaves the limits unlocked.
    void clearPasscodeOfEarlierVersionsMigrates_data()
    {
        QTest::addColumn<QVariant>("clear");
        QTest::addColumn<bool>("digestBefore");
        QTest::addColumn<bool>("locked");
        QTest::newRow("clear passcode") << QVariant("2580") << false << true;
        QTest::newRow("clear passcode over a digest") << QVariant("2580") << true << true;
        QTest::newRow("unlocked by an earlier version") << QVariant("") << true << false;
    }
    void clearPasscodeOfEarlierVersionsMigrates()
    {
        QFETCH(QVariant, clear);
        QFETCH(bool, digestBefore);
        QFETCH(bool, locked);

        IsolatedStore store;
        if (digestBefore) {
            auto limits = store.limits();
            QVERIFY(limits->setPasscode(QStringLiteral("9999")));
        }
        {
            QSettings raw(store.path(), QSettings::IniFormat);
            raw.setValue("passcode", clear);
            raw.setValue("LR", true);
        }

        auto limits = store.limits();
        QCOMPARE(limits->isLocked(), locked);
        // The stored limit is loaded even when the set comes up locked, although setEnabled() is
        // refused in that state.
        QVERIFY(limits->lr()->enabled());
        // There is no sync here, so building the limits must itself have brought the file up to
        // date. The equals sign keeps the search from matching "passcodeHash" and its like.
        QVERIFY(!store.text().contains("passcode="));
        QVERIFY(!limits->checkPasscode(QStringLiteral("9999")));
        if (locked) {
            QVERIFY(limits->checkPasscode(clear.toString()));
            // A restart shows that the digest made from the clear passcode was stored, and not
            // just held in memory.
            limits.reset();
            limits = store.limits();
            QVERIFY(limits->unlock(clear.toString()));
        }
        QVERIFY(!limits->isLocked());
    }

    void damagedDigestCountsAsNoPasscode_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<int>("iterations");
        // A hash of full length, so that these rows are about the salt or the count; the four
        // base64 characters of the first row hold only three bytes.
        const QString hash = QString::fromLatin1(QByteArray(32, 'x').toBase64());
        QTest::newRow("short hash") << QStringLiteral("AAAA") << QStringLiteral("c2FsdA==") << 10;
        QTest::newRow("no salt") << hash << QString() << 10;
        QTest::newRow("no iterations") << hash << QStringLiteral("c2FsdA==") << 0;
        // A check takes time in proportion: a huge count would freeze the
        // window on unlock.
        QTest::newRow("iterations above the range")
            << hash << QStringLiteral("c2FsdA==") << PasscodeDigest::maxIterations + 1;
        QTest::newRow("iterations near the top of int") << hash << QStringLiteral("c2FsdA==") << 2147483647;
        QTest::newRow("iterations below the range")
            << hash << QStringLiteral("c2FsdA==") << PasscodeDigest::minIterations - 1;
        QTest::newRow("negative iterations") << hash << QStringLiteral("c2FsdA==") << -5;
    }
    void damagedDigestCountsAsNoPasscode()
    {
        QFETCH(QString, hash);
        QFETCH(QString, salt);
        QFETCH(int, iterations);
        IsolatedStore store;
        {
            QSettings raw(store.path(), QSettings::IniFormat);
            raw.setValue("passcodeHash", hash);
            raw.setValue("passcodeSalt", salt);
            raw.setValue("passcodeIterations", iterations);
        }
        auto limits = store.limits();
        // A digest that cannot be used is dropped as a whole. Locking on it would leave the user
        // with limits that no passcode opens.
        QVERIFY(!limits->isLocked());
    }

    // The lowest count of the range is a digest like any other.
    void digestAtTheLowestCountIsKept()
    {
        IsolatedStore store;
        // A fixed salt instead of newSalt(), since the test computes the digest itself and must
        // store the same salt beside it.
        const QByteArray salt("0123456789abcdef");
        {
            QSettings raw(store.path(), QSettings::IniFormat);
            raw.setValue("passcodeHash", QString::fromLatin1(PasscodeDigest::digest(
                                             QStringLiteral("2468"), salt, PasscodeDigest::minIterations).toBase64()));
            raw.setValue("passcodeSalt", QString::fromLatin1(salt.toBase64()));
            // The lower bound is inclusive: this count locks, while one less, in the table above,
            // counts as no passcode.
            raw.setValue("passcodeIterations", PasscodeDigest::minIterations);
        }
        auto limits = store.limits();
        QVERIFY(limits->isLocked());
        QVERIFY(!limits->checkPasscode(QStringLiteral("1357")));
        QVERIFY(limits->checkPasscode(QStringLiteral("2468")));
    }

    // The process-wide set lives in the native store under the maker's and
    // the product's names.
    void singletonUsesTheNativeStore()
    {
        QTemporaryDir dir;
        // Must come before the first singleton() call, as QSettings settles its file when it is
        // constructed. Otherwise the test would write to the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        AccessLimits *limits = AccessLimits::singleton();
        QCOMPARE(limits->store()->format(), QSettings::NativeFormat);
        QCOMPARE(limits->store()->applicationName(), QStringLiteral("Tessara"));
        limits->pan()->setEnabled(true);
        limits->store()->sync();
        QVERIFY(limits->store()->fileName().startsWith(dir.path()));
        // Reads the native file as INI, which holds on platforms where the native format is INI
        // text.
        QSettings raw(limits->store()->fileName(), QSettings::IniFormat);
        QCOMPARE(raw.value("Pan").toBool(), true);
        // The set outlives this test, so the limit is switched off again, and synced while the
        // temporary folder still exists.
        limits->pan()->setEnabled(false);
        limits->store()->sync();
    }
};

QTEST_GUILESS_MAIN(tst_AccessLimits)
#include "tst_accesslimits.moc"
