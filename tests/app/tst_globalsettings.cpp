/*
 * Checks the settings store against real files: each test gets its own TestHome and path from
 * init(), opens a store with make() and then reads the file back by other means. What the file
 * holds before make() decides the start: no file means a first run with defaults, a file made by
 * writeFile() gets none. Checks go through a second QSettings or through raw bytes, as the store's
 * own getters could answer from memory. Private mounts are entered before main() so that one test
 * can fill its folder or make it read-only. The last test leaves that pattern and looks at the
 * singleton.
 */
#include "GlobalSettings.h"
#include "FirstRunDefaults.h"
#include "TestHome.h"

#include "PrivateMounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entered before any thread exists.
const QString mountTrouble = TestMounts::enterPrivateMounts();

} // namespace

// The section before the slots holds the fixture and its helpers, which QtTest does not call by
// itself.
class TestGlobalSettings : public QObject
{
    Q_OBJECT

private:
    // Owns the home of the running test. It is replaced in init() and released in cleanup(), so no
    // file of one test is seen by the next.
    std::unique_ptr<TestHome> m_home;
    QString m_path;

    // Each call opens another store over the same path, which is how a test plays a restart.
    std::unique_ptr<GlobalSettings> make() { return std::make_unique<GlobalSettings>(m_path); }
    void writeFile(const QByteArray& contents)
    {
        // A failed QVERIFY leaves only this helper: the test is marked as failed, but its
        // remaining lines still run.
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->isValid());
        m_path = m_home->path() + "/settings/TS5settings";
    }
    // Runs after a failed test too. The stores held by a test are locals and are gone by then, so
    // none writes into a home that has been removed.
    void cleanup() { m_home.reset(); }

    void firstRunWritesEveryDefault_data()
    {
        addFirstRunDefaultRows();
    }
    void firstRunWritesEveryDefault()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The store is a temporary and is destroyed at the end of this statement, so the defaults
        // have to be in the file by the next line.
        make();
        // Read back with an independent store straight from the file.
        QSettings file(m_path, QSettings::IniFormat);
        // Tested apart from the value: a missing key reads as an empty string and could pass for a
        // default that is empty.
        QVERIFY(file.contains(key));
        QCOMPARE(file.value(key).toString(), value);
    }

    void firstRunWritesExactlyTheTableKeys()
    {
        make();
        QSettings file(m_path, QSettings::IniFormat);
        QStringList keys = file.allKeys();
        // Both lists are sorted so that the order of the keys does not matter. Comparing whole
        // lists also catches a key too many, which the row-by-row test above cannot see.
        keys.sort();
        QStringList expected = {"settings/defaultOutputEqView", "settings/rtaFollow", "settings/rtaPeakHold",
                                "settings/meterPeakHold", "settings/meterClipHold", "settings/talkbackMode",
                                "settings/confirmSnapshotRecall", "settings/confirmPresetRecall",
                                "settings/retailMode", "settings/uiScale", "settings/useTabletAppStyle",
                                "recording/wiredSampleRate", "recording/wiredBitDepth", "controller/currentSlot",
                                "controller/followMode", "controller/followChannel", "controller/followMix",
                                "controller/followView", "controller/position", "fixedDevices/fixedDevices"};
        expected.sort();
        QCOMPARE(keys, expected);

        // A second store over the file just written: these values are read from it, not set as
        // defaults.
        auto settings = make();
        QCOMPARE(settings->getRtaFollow(), 1);
        QCOMPARE(settings->getUiScale(), 0.0);
        QCOMPARE(settings->getFixedIPs(), QStringList());
        // This key is not among the defaults, so it reads as 0.
        QCOMPARE(settings->intValue("SHOW_DATABASE_FIRST_LAUNCH"), 0);
    }

    void existingFileGetsNoDefaults()
    {
        // Has to come before make(): the file being there is what marks this as no first run.
        writeFile("[settings]\nmeterClipHold=2\n");
        {
            // Lives in a block of its own, so the store is closed before the file is examined.
            auto settings = make();
            QCOMPARE(settings->getMeterClipHold(), 2);
            // Missing keys read 0, not their first-run value.
            QCOMPARE(settings->getRtaFollow(), 0);
            QCOMPARE(settings->getConfirmSnapshotRecall(), 0);
            QCOMPARE(settings->getTabletModeActive(), 0);
            QCOMPARE(settings->getUiScale(), 0.0);
            QCOMPARE(settings->getFixedIPs(), QStringList());
        }
        QSettings file(m_path, QSettings::IniFormat);
        // Still the single key: reading missing settings has not written them.
        QCOMPARE(file.allKeys(), QStringList{"settings/meterClipHold"});
    }

    void typedSetterStoresAndSignalsEveryTime_data()
    {
        QTest::addColumn<QString>("property");
        // Listed apart from the property because the two names can differ: tabletModeActive is
        // stored under useTabletAppStyle.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("defaultOutputEqView") << "defaultOutputEqView" << "settings/defaultOutputEqView" << QVariant(1);
        QTest::newRow("rtaFollow") << "rtaFollow" << "settings/rtaFollow" << QVariant(1);
        QTest::newRow("rtaPeakHold") << "rtaPeakHold" << "settings/rtaPeakHold" << QVariant(2);
        QTest::newRow("meterPeakHold") << "meterPeakHold" << "settings/meterPeakHold" << QVariant(1);
        QTest::newRow("meterClipHold") << "meterClipHold" << "settings/meterClipHold" << QVariant(2);
        QTest::newRow("talkbackMode") << "talkbackMode" << "settings/talkbackMode" << QVariant(2);
        QTest::newRow("confirmSnapshotRecall") << "confirmSnapshotRecall" << "settings/confirmSnapshotRecall" << QVariant(0);
        QTest::newRow("confirmPresetRecall") << "confirmPresetRecall" << "settings/confirmPresetRecall" << QVariant(0);
        QTest::newRow("retailMode") << "retailMode" << "settings/retailMode" << QVariant(1);
        QTest::newRow("uiScale") << "uiScale" << "settings/uiScale" << QVariant(1.5);
        QTest::newRow("tabletModeActive") << "tabletModeActive" << "settings/useTabletAppStyle" << QVariant(0);
    }
    void typedSetterStoresAndSignalsEveryTime()
    {
        QFETCH(QString, property);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        auto settings = make();
        const QMetaProperty meta = settings->metaObject()->property(
            settings->metaObject()->indexOfProperty(property.toLatin1().constData()));
        // A misspelt property name would give an invalid entry; caught here, the row fails with a
        // plain reason.
        QVERIFY(meta.isValid());
        QVERIFY(meta.hasNotifySignal());
        QSignalSpy changed(settings.get(), meta.notifySignal());
        QSignalSpy generic(settings.get(), &GlobalSettings::globalSettingChanged);

        QVERIFY(meta.write(settings.get(), value));
        QVERIFY(meta.write(settings.get(), value)); // unchanged: stored and signalled again
        QCOMPARE(changed.count(), 2);
        // The typed setters raise their own signal only. setValue() is the reverse, see
        // setValueSignalsOnlyGenerically().
        QCOMPARE(generic.count(), 0);
        QCOMPARE(meta.read(settings.get()), value);

        // Written through to the file, not only kept in memory.
        QSettings file(m_path, QSettings::IniFormat);
        // The file gives back text, so both sides are compared as numbers.
        QCOMPARE(file.value(key).toDouble(), value.toDouble());
    }

    // A value the file holds already leaves the file as it is (start-up
    // stores the tablet style every time); a new value rewrites it. The file
    // is written whole through a new file each time, so its inode tells.
    void unchangedValueLeavesTheFile()
    {
        // Gives 0 when the file cannot be examined, which is why the first reading is checked
        // against 0: otherwise two failed readings would count as an unchanged file.
        const auto inode = [this] {
            struct stat info {};
            return ::stat(QFile::encodeName(m_path).constData(), &info) == 0 ? quint64(info.st_ino) : quint64(0);
        };
        auto settings = make();
        settings->setTabletModeActive(1);
        const quint64 written = inode();
        QVERIFY(written != 0);
        QSignalSpy changed(settings.get(), &GlobalSettings::tabletModeActiveChanged);
        settings->setTabletModeActive(1);
        settings->setValue("settings/useTabletAppStyle", 1);
        // The second typed write signals although the file is left alone; setValue() on the same
        // key does not raise this signal.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(inode(), written);
        settings->setTabletModeActive(0);
        // The new file is made while the old one still exists, so the two cannot share an inode
        // number. That holds for a single rewrite; after another one a freed number may come back.
        QVERIFY(inode() != written);
        QSettings file(m_path, QSettings::IniFormat);
        QCOMPARE(file.value("settings/useTabletAppStyle").toInt(), 0);
    }

    void setValueSignalsOnlyGenerically()
    {
        auto settings = make();
        QSignalSpy scale(settings.get(), &GlobalSettings::uiScaleChanged);
        QSignalSpy generic(settings.get(), &GlobalSettings::globalSettingChanged);
        settings->setValue("settings/uiScale", 1.5);
        QCOMPARE(settings->getUiScale(), 1.5);
        // The typed getter sees the new value, yet uiScaleChanged stays silent: whoever writes
        // through setValue() reaches only listeners of the generic signal, which carries key and
        // value.
        QCOMPARE(scale.count(), 0);
        QCOMPARE(generic.count(), 1);
        QCOMPARE(generic.at(0).at(0).toString(), QString("settings/uiScale"));
        QCOMPARE(generic.at(0).at(1).toDouble(), 1.5);

        settings->setValue("SHOW_DATABASE_FIRST_LAUNCH", 1);
        QCOMPARE(settings->intValue("SHOW_DATABASE_FIRST_LAUNCH"), 1);
        // A missing key gives the caller's fallback, here 7, while value() without one gives an
        // invalid QVariant.
        QCOMPARE(settings->intValue("absent", 7), 7);
        QCOMPARE(settings->floatValue("absent", 2.5f), 2.5f);
        QCOMPARE(settings->floatValue("settings/uiScale"), 1.5f);
        QVERIFY(!settings->value("absent").isValid());
    }

    void fixedDevices()
    {
        auto settings = make();
        QSignalSpy changed(settings.get(), &GlobalSettings::fixedIPListChanged);

        settings->addFixedIP("192.168.0.20", TolvanEnums::CORVANE_MODEL_HOLLINS);
        // Blanks around the address are removed before comparing, so this is the entry already
        // listed: nothing is added and nothing signalled.
        settings->addFixedIP(" 192.168.0.20 ", TolvanEnums::CORVANE_MODEL_HOLLINS);
        QCOMPARE(settings->getFixedIPs(), QStringList{"12/192.168.0.20"});
        QCOMPARE(changed.count(), 1);

        // An entry is model and address together, written as model/address. The same address with
        // another model is therefore a second entry, and new ones go to the end.
        settings->addFixedIP("192.168.0.20", TolvanEnums::CORVANE_MODEL_GARROW);
        settings->addFixedIP("10.0.0.1", TolvanEnums::CORVANE_MODEL_HOLLINS);
        QCOMPARE(settings->getFixedIPs(), (QStringList{"12/192.168.0.20", "11/192.168.0.20", "12/10.0.0.1"}));
        QCOMPARE(changed.count(), 3);

        settings->removeFixedIP("10.0.0.2", TolvanEnums::CORVANE_MODEL_HOLLINS);
        // The address is listed, but not with this model, so nothing goes. The line before names
        // an address that is not listed at all.
        settings->removeFixedIP("192.168.0.20", TolvanEnums::CORVANE_MODEL_CALDER);
        QCOMPARE(changed.count(), 3);

        settings->removeFixedIP("192.168.0.20", TolvanEnums::CORVANE_MODEL_HOLLINS);
        QCOMPARE(settings->getFixedIPs(), (QStringList{"11/192.168.0.20", "12/10.0.0.1"}));
        // Only the removal that found its entry has signalled.
        QCOMPARE(changed.count(), 4);

        // The list survives in the file.
        settings.reset();
        QCOMPARE(make()->getFixedIPs(), (QStringList{"11/192.168.0.20", "12/10.0.0.1"}));
    }

    void fixedDeviceRefusesNonAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("name") << "mixer.local";
        QTest::newRow("short form") << "10.1";
        QTest::newRow("three parts") << "192.168.0";
        QTest::newRow("five parts") << "1.2.3.4.5";
        QTest::newRow("above 255") << "192.168.0.256";
        QTest::newRow("leading zero") << "192.168.0.020";
        QTest::newRow("hexadecimal") << "0x7f.0.0.1";
        QTest::newRow("single number") << "3232235540";
        QTest::newRow("ipv6") << "::1";
        QTest::newRow("sign") << "+1.2.3.4";
        QTest::newRow("inner blank") << "1.2. 3.4";
        QTest::newRow("trailing dot") << "1.2.3.4.";
    }
    void fixedDeviceRefusesNonAddresses()
    {
        QFETCH(QString, text);
        auto settings = make();
        QSignalSpy changed(settings.get(), &GlobalSettings::fixedIPListChanged);
        settings->addFixedIP(text, TolvanEnums::CORVANE_MODEL_HOLLINS);
        QCOMPARE(settings->getFixedIPs(), QStringList());
        QCOMPARE(changed.count(), 0);
        // Asks the parser directly as well, so a refusal is known to come from the spelling and
        // not from another rule of the list. The output address is optional.
        QVERIFY(!GlobalSettings::parseDottedDecimal(text));
    }

    // Values a hand-edited or damaged file may hold read as values the
    // window can use.
    void damagedValueReadsInRange_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        // 1e999 is beyond the range of a double. Like the other scales that cannot be used it
        // reads as 0.0, while 1.5 further down is kept.
        QTest::newRow("huge scale") << QByteArray("[settings]\nuiScale=1e999\n") << "uiScale" << QVariant(0.0);
        QTest::newRow("scale not a number") << QByteArray("[settings]\nuiScale=nan\n") << "uiScale" << QVariant(0.0);
        QTest::newRow("negative scale") << QByteArray("[settings]\nuiScale=-1\n") << "uiScale" << QVariant(0.0);
        QTest::newRow("scale above 2") << QByteArray("[settings]\nuiScale=3\n") << "uiScale" << QVariant(0.0);
        QTest::newRow("scale 1.5 kept") << QByteArray("[settings]\nuiScale=1.5\n") << "uiScale" << QVariant(1.5);
        QTest::newRow("clip hold too high: the fast one") << QByteArray("[settings]\nmeterClipHold=7\n") << "meterClipHold" << QVariant(0);
        QTest::newRow("talkback negative") << QByteArray("[settings]\ntalkbackMode=-1\n") << "talkbackMode" << QVariant(0);
        // Unreadable text gives 1 for this setting, whereas a missing key reads 0, as
        // existingFileGetsNoDefaults() shows. The two cases must not be merged.
        QTest::newRow("follow not a number") << QByteArray("[settings]\nrtaFollow=junk\n") << "rtaFollow" << QVariant(1);
        QTest::newRow("peak hold overflow") << QByteArray("[settings]\nrtaPeakHold=99999999999999\n") << "rtaPeakHold" << QVariant(0);
        // What an out-of-range number becomes depends on the setting: tablet style 5 and confirm 2
        // read as 1, clip hold 7 reads as 0.
        QTest::newRow("tablet style 5") << QByteArray("[settings]\nuseTabletAppStyle=5\n") << "tabletModeActive" << QVariant(1);
        QTest::newRow("confirm 2") << QByteArray("[settings]\nconfirmPresetRecall=2\n") << "confirmPresetRecall" << QVariant(1);
        QTest::newRow("peak hold 2 kept") << QByteArray("[settings]\nmeterPeakHold=2\n") << "meterPeakHold" << QVariant(2);
    }
    void damagedValueReadsInRange()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        writeFile(contents);
        auto settings = make();
        const QVariant read = settings->property(property.toLatin1().constData());
        // The properties are partly whole numbers and partly fractions; as doubles one comparison
        // serves all rows.
        QCOMPARE(read.toDouble(), expected.toDouble());
        // A bad value is not a failed store: the file itself could be read.
        QVERIFY(!settings->hasStoreFailed());
    }

    // Only a mixer model and a strict address make a mixer; the rest of the
    // stored list is left out, good entries keep their order.
    void junkFixedDevicesAreLeftOut_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QStringList>("expected");
        const QByteArray good = "12/10.0.0.1";
        QTest::newRow("no slash") << QByteArray("junk") << QStringList();
        QTest::newRow("address above 255") << QByteArray("12/999.1.1.1") << QStringList();
        QTest::newRow("unknown model") << QByteArray("300/127.0.0.1") << QStringList();
        QTest::newRow("speaker model") << QByteArray("32/127.0.0.1") << QStringList();
        QTest::newRow("model 0") << QByteArray("0/127.0.0.1") << QStringList();
        QTest::newRow("with port") << QByteArray("12/127.0.0.1:99999") << QStringList();
        QTest::newRow("name") << QByteArray("12/mixer.local") << QStringList();
        QTest::newRow("empty model") << QByteArray("/127.0.0.1") << QStringList();
        // QSettings splits an unquoted value at its commas, so this line of the file is read as a
        // list of two.
        QTest::newRow("good ones") << QByteArray("11/192.168.0.20,12/10.0.0.1") << QStringList{"11/192.168.0.20", "12/10.0.0.1"};
        QTest::newRow("mixed") << QByteArray("junk,12/10.0.0.1,300/127.0.0.1,1/127.0.0.1,12/10.0.0.1")
                               << QStringList{good, "1/127.0.0.1"};
    }
    void junkFixedDevicesAreLeftOut()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, expected);
        writeFile("[fixedDevices]\nfixedDevices=" + stored + "\n");
        auto settings = make();
        QCOMPARE(settings->getFixedIPs(), expected);
        // The property has to give the same filtered list as the getter.
        QCOMPARE(settings->property("fixedIPDevices").toStringList(), expected);

        // Adding an entry writes back only what the list offers.
        settings->addFixedIP("10.9.9.9", TolvanEnums::CORVANE_MODEL_GARROW);
        QSettings file(m_path, QSettings::IniFormat);
        QCOMPARE(file.value("fixedDevices/fixedDevices").toStringList(), expected + QStringList{"11/10.9.9.9"});
    }

    // A file that cannot be read or written is reported once; the values
    // still change for this run.
    void unusableFileIsReportedOnce_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("random bytes") << false;
        QTest::newRow("folder in its place") << true;
    }
    void unusableFileIsReportedOnce()
    {
        QFETCH(bool, folder);
        // A directory under the file's own name can be neither read nor replaced as a settings
        // file.
        if (folder)
            QVERIFY(QDir().mkpath(m_path));
        else
            writeFile(QByteArray("\x00\xff\x13\x8a\x01junk\x02\x7f\nmore\xfe\xfd\n", 17));
        auto settings = make();
        QSignalSpy failed(settings.get(), &GlobalSettings::storeFailed);
        settings->setRtaFollow(0);
        settings->setMeterClipHold(2);
        settings->setValue("SHOW_DATABASE_FIRST_LAUNCH", 1);
        QVERIFY(settings->hasStoreFailed());
        // At most one, not exactly one: the spy is attached after the store is built, so a report
        // made during construction is missed. Three writes follow, and none may add a second
        // report.
        QVERIFY(failed.count() <= 1);
        QCOMPARE(settings->getRtaFollow(), 0);
        QCOMPARE(settings->getMeterClipHold(), 2);
        QCOMPARE(settings->intValue("SHOW_DATABASE_FIRST_LAUNCH"), 1);
    }

    // Changes made while the settings folder takes no file (full,
    // read-only) are held and written once it does again: by the retry
    // while the program runs, or at the latest as the settings go (the
    // program's quit).
    void heldChangesAreWrittenWhenTheFolderTakesThem_data()
    {
        // The two columns cover each way of blocking the folder with each way of getting the
        // changes written.
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("atQuit");
        QTest::newRow("full, retried") << false << false;
        QTest::newRow("full, at the quit") << false << true;
        QTest::newRow("read-only, retried") << true << false;
        QTest::newRow("read-only, at the quit") << true << true;
    }
    void heldChangesAreWrittenWhenTheFolderTakesThem()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, atQuit);
        // Without private mounts the folder cannot be given a file system of its own, so the test
        // is skipped with the reason noted at start-up.
        if (!mountTrouble.isEmpty())
            QSKIP(qPrintable(mountTrouble));
        const QString folder = QFileInfo(m_path).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        const QByteArray mount = QFile::encodeName(folder);
        // A small file system just for this folder: 64k is filled quickly, and it can be made
        // read-only without touching anything around it.
        QVERIFY(::mount("tmpfs", mount.constData(), "tmpfs", 0, "size=64k") == 0);
        // Unmounts when the test returns, also from a failed check. It is declared before the
        // store and so destroyed after it, which keeps the mount in place for the store's last
        // write. MNT_DETACH works even while a file there is open.
        struct Unmount {
            QByteArray path;
            ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
        } unmount { mount };
        // Opened while the folder still takes files, so the defaults are written and the trouble
        // starts only with the later changes.
        auto settings = make();
        QVERIFY(!settings->hasStoreFailed());
        QSignalSpy failed(settings.get(), &GlobalSettings::storeFailed);

        const QString filler = folder + QStringLiteral("/filler");
        if (readOnly) {
            QVERIFY(::mount("tmpfs", mount.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0);
        } else {
            QFile fill(filler);
            // Unbuffered, so that write() itself meets the full file system. With a buffer it
            // would report success for bytes that never arrive, and the loop below would run on.
            QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray chunk(1024, 'f');
            while (fill.write(chunk) == chunk.size()) {
            }
        }
        settings->addFixedIP(QStringLiteral("10.0.0.5"), TolvanEnums::CORVANE_MODEL_HOLLINS);
        settings->setMeterPeakHold(2);
        // Two changes were refused but only one report was made.
        QCOMPARE(failed.count(), 1);
        QVERIFY(settings->hasUnsavedChanges());
        // The file's own bytes: a QSettings here would share the store's
        // values held in memory.
        const auto onDisk = [this] {
            QFile file(m_path);
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            // Both facts go into one text, so a failed comparison tells which of the two changes
            // is missing.
            return QStringLiteral("%1 %2").arg(bytes.contains("/10.0.0.5") ? "address" : "no address",
                                               bytes.contains("meterPeakHold=2") ? "hold" : "no hold");
        };
        const QString wanted = QStringLiteral("address hold");
        QCOMPARE(onDisk(), QStringLiteral("no address no hold"));
        // Still refused: held, and tried again without a word more.
        QVERIFY(!settings->saveAgain());
        QCOMPARE(failed.count(), 1);

        if (readOnly)
            QVERIFY(::mount("tmpfs", mount.constData(), "tmpfs", MS_REMOUNT, "size=64k") == 0);
        else
            QVERIFY(QFile::remove(filler));
        if (atQuit) {
            // The application quits before the retry comes round.
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
            // The zero timer fires once this loop runs; a quit() called before exec() would have
            // no effect.
            QCoreApplication::exec();
            // The store object still exists here, so the changes were written without waiting for
            // its destructor.
            QVERIFY(!settings->hasUnsavedChanges());
        } else {
            // Four intervals leave room for a retry that comes late on a busy machine.
            QTRY_VERIFY_WITH_TIMEOUT(!settings->hasUnsavedChanges(), 4 * GlobalSettings::retryIntervalMs);
        }
        QCOMPARE(onDisk(), wanted);
        // The next start lists the address: a copy of the file read by a
        // store of its own (one over the same file shares this one's memory).
        const QString copy = m_path + QStringLiteral(".next-start");
        QVERIFY(QFile::copy(m_path, copy));
        // A temporary store, opened on the copy, gives the address with its model 12 in front,
        // just as it was added.
        QCOMPARE(GlobalSettings(copy).getFixedIPs(), QStringList { QStringLiteral("12/10.0.0.5") });
        QVERIFY(QFile::remove(copy));
        // Later changes go straight to the file again.
        settings->setRtaPeakHold(2);
        QFile file(m_path);
        // Read right after the setter, with no turn of the event loop in between: the change was
        // not merely held for a retry.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("rtaPeakHold=2"));
        QVERIFY(!settings->hasUnsavedChanges());
    }

    void goodFileIsNotReported()
    {
        auto settings = make();
        QSignalSpy failed(settings.get(), &GlobalSettings::storeFailed);
        settings->setRtaFollow(0);
        settings.reset();
        settings = make();
        settings->setRtaFollow(1);
        // The spy belongs to the first store, so the second one, opened over the existing file, is
        // checked through its own flag.
        QVERIFY(!settings->hasStoreFailed());
        QCOMPARE(failed.count(), 0);
    }

    void dottedDecimalAccepts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("plain") << "192.168.0.20" << "192.168.0.20";
        QTest::newRow("zeros") << "0.0.0.0" << "0.0.0.0";
        QTest::newRow("top") << "255.255.255.255" << "255.255.255.255";
        // Blanks at either end, a tab included, are dropped, while a blank inside the address is
        // refused by the test above.
        QTest::newRow("blanks") << "\t10.0.0.1 " << "10.0.0.1";
    }
    void dottedDecimalAccepts()
    {
        QFETCH(QString, text);
        QFETCH(QString, canonical);
        QHostAddress address;
        // The address is handed back through the pointer; comparing its text shows that the
        // numbers were read as written.
        QVERIFY(GlobalSettings::parseDottedDecimal(text, &address));
        QCOMPARE(address.toString(), canonical);
    }

    void singletonLivesInApplicationData()
    {
        // Does not use m_path: this store picks its own place, and the checks below show where.
        GlobalSettings* settings = GlobalSettings::singleton();
        QCOMPARE(GlobalSettings::singleton(), settings);
        // Both names are part of the AppDataLocation path, so without them the file would end up
        // in another folder.
        QCOMPARE(QCoreApplication::organizationName(), QString("Tolvan"));
        QCOMPARE(QCoreApplication::applicationName(), QString("Tessara"));
        const QString path = settings->qsettings()->fileName();
        QCOMPARE(path, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/TS5settings");
        QVERIFY(path.contains("/Tolvan/Tessara/"));
        QVERIFY(QFile::exists(path));
        // A missing key would read 0, so 1 shows that the defaults were written for this store as
        // well.
        QCOMPARE(settings->getRtaFollow(), 1);
    }
};

// No display is needed, but the application object is: the retry timer and the quit test depend on
// its event loop.
QTEST_GUILESS_MAIN(TestGlobalSettings)
#include "tst_globalsettings.moc"
