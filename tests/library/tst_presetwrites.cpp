// The user preset library on a small file system of the test's own that is
// full or read-only: every preset operation (store, replace, rename,
// picture, delete, import) is decided by its own writes. One that the folder
// refuses leaves the library's files as they were, lists no preset that is
// not stored, keeps the preset's fields as its files hold them and says why
// once, with the library folder's sentence; a delete needs no room. With
// room again, the same operation goes through. Needs root (a tmpfs in a
// private mount namespace); skipped otherwise.

#include "PrivateMounts.h"

#include <QtTest>

#include "Channel.h"
#include "DiskRoom.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "Parameter.h"
#include "Preset.h"
#include "PresetDatabase.h"
#include "PresetFormat.h"
#include "ShowDeviceLocator.h"
#include "ShowTestKit.h"
#include "TestHome.h"

#include <QDirIterator>

namespace {

// Entered before any thread exists.
const QString mountTrouble = TestMounts::enterPrivateMounts();

// Given both to the mount of the data folder and to m_refusal, so the two work with the same size.
constexpr const char* fileSystemSize = "size=2m";

// The two ways a folder refuses a write. They differ for a delete, which goes through on a full
// file system but not on a read-only one.
enum class Block { Full, ReadOnly };

// Every entry below the folder (hidden ones too, folders as such) with the
// bytes of its files: what "the files as they were" compares.
QMap<QString, QByteArray> entriesBelow(const QString& folder)
{
    // Sorted by path, so two listings compare equal whatever order the iterator walks the folders
    // in.
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders get a marker in place of bytes, so one that is created or removed empty still
        // counts as a change.
        if (it.fileInfo().isDir()) {
            entries.insert(path, QByteArrayLiteral("<folder>"));
            continue;
        }
        QFile file(path);
        // A file that cannot be opened gets its own marker, or it would look the same as an empty
        // one.
        entries.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<unreadable>"));
    }
    return entries;
}


} // namespace

// Needed for Block as a test column, and placed outside the unnamed namespace because the macro
// specializes a Qt template in the global one.
Q_DECLARE_METATYPE(Block)

class tst_PresetWrites : public QObject
{
    Q_OBJECT

    TestHome m_home;
    // Stays empty until the mount is made; cleanupTestCase() goes by that.
    QString m_mount;
    DevicePtr m_mixer;
    // Borrowed from the channel model of m_mixer, so it is valid as long as m_mixer is.
    Channel* m_channel = nullptr;
    QTemporaryDir m_outside;
    TestMounts::Refusal m_refusal { fileSystemSize };

    // First called after the small file system is mounted, so the library opens there;
    // initTestCase() confirms it by comparing root() with m_mount.
    static PresetDatabase* user() { return PresetDatabase::userPresetDatabase(); }
    static QString root() { return user()->rootPath(); }

    bool block(Block how) { return m_refusal.refuseFiles(m_mount, how == Block::ReadOnly); }
    bool unblock() { return m_refusal.takeFilesAgain(); }

    // A preset of the type stored from the channel while there is room, with
    // a picture.
    Preset* storedPreset(const QString& name)
    {
        // Storing returns just a bool, so the new preset is looked up by name. The first match is
        // taken, which makes a unique name a precondition.
        if (!user()->createAndAddNewPreset(Preset::PresetTypeEqualizer, m_channel, name))
            return nullptr;
        for (QObject* object : user()->presetsForTypeAsObjects(Preset::PresetTypeEqualizer)) {
            auto* preset = qobject_cast<Preset*>(object);
            if (preset->getName() == name) {
                preset->setPresetImage(m_outside.filePath(QStringLiteral("picture.png")));
                return preset;
            }
        }
        return nullptr;
    }

    QStringList names() const
    {
        QStringList out;
        for (QObject* object : user()->presetsForTypeAsObjects(Preset::PresetTypeEqualizer))
            out << qobject_cast<Preset*>(object)->getName();
        return out;
    }

private slots:
    void initTestCase()
    {
        // Skipping here skips every test function, but cleanupTestCase() still runs.
        if (!mountTrouble.isEmpty())
            QSKIP(qPrintable(mountTrouble));
        QVERIFY(m_home.isValid());
        // Returns the trouble as text, so an empty string means the mount succeeded and m_mount is
        // filled in.
        QCOMPARE(TestMounts::mountSmallDataFolder(fileSystemSize, &m_mount), QString());
        QVERIFY(root().startsWith(m_mount));

        m_mixer = offlineMixer(TolvanEnums::CORVANE_model(12));
        OrvDevice* mixer = m_mixer.get();
        // The lambdas hold a bare pointer to the mixer, so cleanupTestCase() uninstalls them while
        // m_mixer still exists.
        ShowDeviceLocator::install([mixer] { return mixer; }, [mixer] { return QList<OrvDevice*>({ mixer }); });
        m_channel = m_mixer->channelModel()->getChannel(OrvEnums::ORVCHANNEL_INPUT, 0);
        QVERIFY(m_channel);
        QVERIFY(m_outside.isValid());
        // Two colours give two files with different bytes, so a replaced picture can be told from
        // the first. They lie in m_outside, away from the file system that gets blocked.
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(m_outside.filePath(QStringLiteral("picture.png")), "PNG"));
        picture.fill(Qt::green);
        QVERIFY(picture.save(m_outside.filePath(QStringLiteral("other.png")), "PNG"));
        // A preset folder to import.
        QVERIFY(QDir(m_outside.path()).mkdir(QStringLiteral("import")));
        QFile meta(m_outside.filePath(QStringLiteral("import/meta")));
        QVERIFY(meta.open(QIODevice::WriteOnly));
        meta.write(PresetFormat::toBinaryJson(QJsonObject { { "presetname", "Imported" }, { "presettype", 0 } }));
        // Closed here so the whole file is on disk before a test imports it.
        meta.close();
        QFile data(m_outside.filePath(QStringLiteral("import/data")));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(PresetFormat::writeData(QVariantMap { { "model", 1.0 } }));
        data.close();
    }

    void cleanup()
    {
        // Runs after each row, also after one that failed or returned early while the folder was
        // still blocked; the next row needs room to store its preset.
        QVERIFY(unblock());
    }

    void cleanupTestCase()
    {
        ShowDeviceLocator::uninstall();
        // With nothing mounted, as after a skip, there is nothing to undo.
        if (!m_mount.isEmpty())
            TestMounts::unmount(m_mount);
    }

    void refusedByTheFolder_data()
    {
        QTest::addColumn<Block>("how");
        QTest::addColumn<QString>("operation");
        // Three kinds of value: a sentence is the start of the expected message, an empty string
        // means refused without a message, and "-" means the operation succeeds.
        QTest::addColumn<QString>("said");
        const QList<QPair<QString, QString>> operations {
            { QStringLiteral("store"), QStringLiteral("The preset could not be stored.") },
            { QStringLiteral("replace"), QStringLiteral("The preset could not be replaced.") },
            { QStringLiteral("rename"), QStringLiteral("The preset could not be renamed.") },
            { QStringLiteral("picture"), QStringLiteral("The preset's picture could not be stored.") },
            { QStringLiteral("delete"), QStringLiteral("The preset could not be deleted.") },
            { QStringLiteral("import"), QString() },
        };
        for (const auto& operation : operations) {
            // Six operations in two states make twelve rows, with names such as "store, full".
            for (const Block how : { Block::Full, Block::ReadOnly }) {
                // A delete needs no room: only a read-only folder refuses it.
                const bool refused = !(how == Block::Full && operation.first == QLatin1String("delete"));
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(operation.first,
                                                                     QLatin1String(how == Block::Full ? "full"
                                                                                                      : "read-only"))))
                    << how << operation.first << (refused ? operation.second : QStringLiteral("-"));
            }
        }
    }
    void refusedByTheFolder()
    {
        QFETCH(Block, how);
        QFETCH(QString, operation);
        QFETCH(QString, said);
        // Also the preset's name: presets of earlier rows remain in the library, and the row name
        // keeps this one apart.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        Preset* preset = storedPreset(tag);
        QVERIFY(preset);
        const QString path = preset->getPath();
        const Preset::PresetEra era = preset->getEra();
        const QString image = preset->getImage();
        QVERIFY(!image.isEmpty());
        // The channel's block differs from what the preset holds.
        m_channel->eqModelParameter()->setValue(m_channel->eqModelParameter()->getValue().toInt() == 0 ? 1 : 0,
                                                ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        const QStringList listed = names();

        QVERIFY(block(how));
        // Taken after block(), so a difference found later comes from the operation and not from
        // filling or locking the folder.
        const auto before = entriesBelow(root());
        // Starts after the setup, so the counts below cover the operation alone.
        QSignalSpy refusals(m_mixer.get(), &OrvDevice::requestRefused);
        bool done = false;
        if (operation == QLatin1String("store")) {
            done = user()->createAndAddNewPreset(Preset::PresetTypeEqualizer, m_channel, QStringLiteral("New"));
        } else if (operation == QLatin1String("replace")) {
            done = preset->copyFromChannel(m_channel);
        } else if (operation == QLatin1String("rename")) {
            preset->setName(QStringLiteral("Renamed"));
            // The outcome is read from the preset's own field: a refused rename must leave the old
            // name there too.
            done = preset->getName() == QLatin1String("Renamed");
        } else if (operation == QLatin1String("picture")) {
            preset->setPresetImage(m_outside.filePath(QStringLiteral("other.png")));
            // Judged by the disk, as any entry added, removed or rewritten below the root makes
            // the two maps differ.
            done = entriesBelow(root()) != before;
        } else if (operation == QLatin1String("delete")) {
            done = user()->removeAndDeletePreset(preset);
        } else {
            done = user()->createAndAddNewPresetFromImportedFile(Preset::PresetTypeEqualizer,
                                                                m_outside.filePath(QStringLiteral("import")));
        }

        if (said == QLatin1String("-")) {
            // Deleted on a full folder: gone from the list and the disk.
            QVERIFY(done);
            QCOMPARE(refusals.count(), 0);
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY(!names().contains(tag));
            // Leaves with the folder still blocked; cleanup() lifts that.
            return;
        }
        QVERIFY(!done);
        // Gives the differences as text, empty when there are none, so a failure names the
        // entries.
        const QString changed = TestMounts::changedEntries(before, entriesBelow(root()));
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
        QCOMPARE(names(), listed);
        // What the files hold is what a fresh start lists.
        {
            // A second database reads the same folder while it is still blocked, so it shows what
            // is stored and not what the first one remembers.
            PresetDatabase again(root());
            QStringList fresh;
            for (QObject* object : again.presetsForTypeAsObjects(Preset::PresetTypeEqualizer))
                fresh << qobject_cast<Preset*>(object)->getName();
            // Both lists are sorted before comparing because an imported preset stands last until
            // the next scan, so the running library and a fresh one may differ in order.
            std::sort(fresh.begin(), fresh.end());
            QStringList sorted = listed;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(fresh, sorted);
        }
        // After a refused delete this also requires that the preset object still exists and can be
        // used.
        QCOMPARE(preset->getName(), tag);
        QCOMPARE(preset->getEra(), era);
        QCOMPARE(preset->getImage(), image);
        if (said.isEmpty()) {
            // An import's result is said by the import as a whole.
            QCOMPARE(refusals.count(), 0);
        } else {
            QCOMPARE(refusals.count(), 1);
            // The second argument of the signal is the text: the operation's sentence, a space,
            // then the sentence about the library folder.
            QCOMPARE(refusals.first().at(1).toString(), said + QLatin1Char(' ') + DiskRoom::libraryFolderText(root()));
        }

        // With room again, the same operation goes through.
        QVERIFY(unblock());
        // Drops the refusal counted above, so the zero expected at the end speaks for the second
        // attempt.
        refusals.clear();
        if (operation == QLatin1String("store")) {
            QVERIFY(user()->createAndAddNewPreset(Preset::PresetTypeEqualizer, m_channel, QStringLiteral("New")));
            QVERIFY(names().contains(QStringLiteral("New")));
        } else if (operation == QLatin1String("replace")) {
            QVERIFY(preset->copyFromChannel(m_channel));
            // The channel's equalizer model was switched between 0 and 1 before the first attempt,
            // so a preset that took over the block reports another era. The picture is not part of
            // the channel and stays.
            QVERIFY(preset->getEra() != era);
            QCOMPARE(preset->getImage(), image);
            // Builds a separate preset from the folder, which shows that the new era reached the
            // files and not just the object in use.
            QCOMPARE(Preset(path, nullptr).getEra(), preset->getEra());
        } else if (operation == QLatin1String("rename")) {
            preset->setName(QStringLiteral("Renamed"));
            QCOMPARE(preset->getName(), QStringLiteral("Renamed"));
            // Read from the meta file, since the name in memory alone would not prove that the
            // rename was written.
            QCOMPARE(Preset::getNameFromFile(path + QStringLiteral("/meta")), QStringLiteral("Renamed"));
        } else if (operation == QLatin1String("picture")) {
            preset->setPresetImage(m_outside.filePath(QStringLiteral("other.png")));
            // The stored picture is a byte for byte copy of the chosen file.
            QCOMPARE(fileBytes(path + QStringLiteral("/image.png")),
                     fileBytes(m_outside.filePath(QStringLiteral("other.png"))));
        } else if (operation == QLatin1String("delete")) {
            QVERIFY(user()->removeAndDeletePreset(preset));
            QVERIFY(!QFileInfo::exists(path));
        } else {
            QVERIFY(user()->createAndAddNewPresetFromImportedFile(Preset::PresetTypeEqualizer,
                                                                 m_outside.filePath(QStringLiteral("import"))));
            QVERIFY(names().contains(QStringLiteral("Imported")));
        }
        QCOMPARE(refusals.count(), 0);
        // Nothing hidden is left beside the presets.
        const QStringList hidden = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Hidden | QDir::AllEntries
                                                                                  | QDir::NoDotAndDotDot)
                                       .filter(QRegularExpression(QStringLiteral("^\\.")));
        QCOMPARE(hidden, QStringList());
    }
};

// The application object is created inside main(), by which time the initializer of mountTrouble
// has already run.
QTEST_MAIN(tst_PresetWrites)
#include "tst_presetwrites.moc"
