/*
 * One executable plays two roles: the test process starts itself again with "--child", and that
 * child edits the same library until it is killed. The child reports over stdout: an "op" line
 * before each operation and an "ok" line with the folder and checksum of each show after it. From
 * these lines the parent works out which state was reached last and which show was being changed.
 * It then reloads the library from disk and compares. The announcement must come before the change
 * and the state after it, or the comparison would blame the wrong show.
 */
#include <QtTest>

#include "Show.h"
#include "ShowData.h"
#include "ShowDatabase.h"
#include "ShowDeviceLocator.h"
#include "ShowTestKit.h"
#include "Snapshot.h"
#include "TestHome.h"

#include <QProcess>
#include <QRandomGenerator>
#include <cstdio>
#include <memory>

// The library survives a crash at any moment: a child process stores,
// replaces, renames and deletes snapshots and renames, duplicates and
// deletes shows without pause and is killed (SIGKILL) at a random moment,
// 200 times. After each kill the library loads; every show that was
// complete is listed with its checksum, every listed show is whole, holds
// no file its "Show.dat" does not name (what the killed change left is
// gone), and no temporary copy of the index is left beside it.
namespace {

constexpr int kills = 200;
// The caps keep the library small: at five shows the duplicate operation does nothing, and at
// eight snapshots a store replaces one instead of adding another.
constexpr int maxShows = 5;
constexpr quint32 maxSnapshots = 8;

void say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    // Stdout is a pipe here and thus buffered, and SIGKILL gives the process no chance to flush.
    // Without this flush the parent would miss the last lines and not know which operation was cut
    // short.
    std::fflush(stdout);
}

// Builds a line such as "ok A:17 B:42", folder name and checksum per show. The parent splits it at
// spaces and at the first colon, so folder names must contain neither.
QByteArray state(ShowDatabase* library)
{
    QByteArray line("ok");
    for (int i = 0; i < library->getShowCount(); ++i) {
        Show* show = library->showAtIndex(i);
        line += ' ' + QFileInfo(show->getPath()).fileName().toUtf8() + ':' + QByteArray::number(show->getCrc());
    }
    return line;
}

// The child: edits the library until it is killed.
int runChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QRandomGenerator random(quint32(QByteArray(argv[2]).toUInt()));
    DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
    OrvDevice* device = mixer.get();
    ShowDeviceLocator::install([device] { return device; }, [device] { return QList<OrvDevice*>({ device }); });
    ShowDatabase* library = ShowDatabase::singleton();
    if (library->getShowCount() == 0)
        library->createNewShow(TolvanEnums::CORVANE_MODEL_HOLLINS, device->parameterModel(), true);
    const QList<Parameter*> parameters = device->parameterModel()->snapshotParameterList();
    // The first state goes out before "ready", so the parent has a baseline even if the kill lands
    // before any edit finishes.
    say(state(library));
    say("ready");
    for (;;) {
        Show* show = library->showAtIndex(int(random.bounded(library->getShowCount())));
        const QByteArray folder = QFileInfo(show->getPath()).fileName().toUtf8();
        const int op = int(random.bounded(6));
        // Operations 0 to 2 edit snapshots and first make the chosen show the device's current
        // one. The load gets its own line, which the parent does not count as a change.
        if (op <= 2 && device->getCurrentShow() != show) {
            say("op load " + folder);
            library->loadShowOntoDevice(show, device, nullptr);
        }
        switch (op) {
        case 0: {
            say("op store " + folder);
            Parameter* parameter = parameters.at(int(random.bounded(parameters.size())));
            parameter->setLocalValue(otherValue(parameter), ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            // Snapshot indices start at 1: with 8 stored, bounded(8) yields 0 to 7, so the sum is
            // 1 to 8.
            if (show->storedSnapshotCount() < maxSnapshots)
                show->storeNewSnapshot();
            else
                show->storeSnapshotAtIndex(1 + int(random.bounded(show->storedSnapshotCount())));
            break;
        }
        case 1:
            say("op deletesnapshot " + folder);
            if (show->storedSnapshotCount() > 0)
                show->deleteSnapshotAtIndex(1 + int(random.bounded(show->storedSnapshotCount())));
            break;
        case 2:
            say("op namesnapshot " + folder);
            if (show->storedSnapshotCount() > 0)
                show->setSnapshotNameAtIndex(1 + int(random.bounded(show->storedSnapshotCount())),
                                             QStringLiteral("Scene %1").arg(random.generate()));
            break;
        case 3:
            say("op rename " + folder);
            show->setName(QStringLiteral("Show %1").arg(random.generate()));
            break;
        case 4:
            say("op duplicate " + folder);
            if (library->getShowCount() < maxShows)
                library->duplicateShow(show);
            break;
        default:
            say("op delete " + folder);
            // The last show is never deleted, so the pick at the top of the loop has a show to
            // choose from and the parent can demand at least one after each kill. The show current
            // on the device is spared as well.
            if (library->getShowCount() > 1 && device->getCurrentShow() != show)
                library->deleteShow(show);
            break;
        }
        say(state(library));
    }
}

} // namespace

class tst_LibraryCrash : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;

    // Returns an empty string if every snapshot the show lists can be parsed, otherwise a message
    // naming the first that cannot. The file number comes from the snapshot's record, not from its
    // index.
    static QString checkShowIsWhole(Show* show)
    {
        for (quint32 i = 1; i <= show->storedSnapshotCount(); ++i) {
            const QString path = show->permanentPathForFileName(
                QStringLiteral("Snapshot%1.dat").arg(show->snapshotRecord(int(i)).fileNumber));
            QByteArray values;
            QByteArray strings;
            quint32 version = 0;
            quint32 stored = 0;
            if (Snapshot::parse(fileBytes(path), &values, &strings, &version, &stored) != Snapshot::ParseResult::Ok)
                return QStringLiteral("%1 lists a damaged or missing %2").arg(show->getPath(), path);
        }
        return {};
    }

    // A file in the show's folder that its "Show.dat" does not name.
    static QString strayFile(Show* show)
    {
        // "Show.meta" is allowed beside the snapshot files. Hidden files are listed too, so a
        // leftover whose name starts with a dot also counts as stray.
        QStringList named { QStringLiteral("Show.dat"), QStringLiteral("Show.meta") };
        for (quint32 i = 1; i <= show->storedSnapshotCount(); ++i)
            named << QStringLiteral("Snapshot%1.dat").arg(show->snapshotRecord(int(i)).fileNumber);
        for (const QString& file : QDir(show->getPath()).entryList(QDir::Files | QDir::Hidden)) {
            if (!named.contains(file))
                return QStringLiteral("%1 holds %2").arg(show->getPath(), file);
        }
        return {};
    }

private slots:
    void killedAtRandom()
    {
        // The fixed seed repeats the same child seeds and delays in every run, though the point
        // where a kill lands still depends on timing.
        QRandomGenerator random(20261214);
        for (int round = 0; round < kills; ++round) {
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        { "--child", QString::number(random.generate()) });
            QVERIFY(child.waitForStarted(10000));
            QByteArray output;
            // Output can arrive in pieces, so it is gathered until the marker appears. The wait
            // fails if the child exits early or stays silent for 30 seconds.
            while (!output.contains("ready\n")) {
                QVERIFY2(child.waitForReadyRead(30000), "the child did not start editing");
                output += child.readAllStandardOutput();
            }
            // Waits 1 to 120 milliseconds, so kills land at different depths of the editing loop.
            QTest::qSleep(1 + int(random.bounded(120)));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            // What the child wrote before it died is still in the pipe; the lines that matter most
            // are read here.
            output += child.readAllStandardOutput();

            // The last complete state and the operation under way after it.
            const QList<QByteArray> lines = output.split('\n');
            QMap<QString, quint32> complete;
            QString inFlightKind;
            QString inFlightFolder;
            // Each "ok" line replaces the state and clears the pending operation. After "ok A:17
            // B:42" and "op delete A", A may be gone, but B must still be there with checksum 42.
            for (const QByteArray& line : lines) {
                if (line.startsWith("ok")) {
                    complete.clear();
                    inFlightKind.clear();
                    inFlightFolder.clear();
                    for (const QByteArray& entry : line.mid(3).split(' ')) {
                        const int colon = entry.indexOf(':');
                        if (colon > 0)
                            complete.insert(QString::fromUtf8(entry.left(colon)), entry.mid(colon + 1).toUInt());
                    }
                } else if (line.startsWith("op ")) {
                    const QList<QByteArray> parts = line.split(' ');
                    // A load is not recorded as a change, so a show caught while loading must
                    // still match its checksum.
                    if (parts.size() == 3 && parts.at(1) != "load") {
                        inFlightKind = QString::fromUtf8(parts.at(1));
                        inFlightFolder = QString::fromUtf8(parts.at(2));
                    }
                }
            }

            // A write of the index killed before its rename leaves a copy
            // beside it; one is planted in every round.
            ShowDatabase* library = ShowDatabase::singleton();
            const QDir folder(library->getPath());
            QVERIFY(QFile::copy(folder.filePath("showdatabase"), folder.filePath("showdatabase.Zq9Xa1"))
                    || !QFileInfo::exists(folder.filePath("showdatabase")));
            // The child changed the files behind this process's back, so the library has to read
            // them again before any check.
            library->initializeShows();
            QCOMPARE(folder.entryList({ "showdatabase.*" }, QDir::Files | QDir::Hidden), QStringList());
            QMap<QString, Show*> listed;
            for (int i = 0; i < library->getShowCount(); ++i) {
                Show* show = library->showAtIndex(i);
                listed.insert(QFileInfo(show->getPath()).fileName(), show);
                const QString fault = checkShowIsWhole(show) + strayFile(show);
                QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(fault)));
            }
            // The show under change may have its old or new checksum, so only its presence is
            // checked, and not even that for a delete. A duplicate not yet reported is held only
            // to the wholeness checks above.
            for (auto it = complete.cbegin(); it != complete.cend(); ++it) {
                const bool touched = it.key() == inFlightFolder;
                if (touched && inFlightKind == QLatin1String("delete"))
                    continue;
                QVERIFY2(listed.contains(it.key()),
                         qPrintable(QStringLiteral("round %1: show %2 was lost").arg(round).arg(it.key())));
                if (!touched)
                    QCOMPARE(listed.value(it.key())->getCrc(), it.value());
            }
            QVERIFY(library->getShowCount() >= 1);
        }
    }
};

int main(int argc, char** argv)
{
    // This must come before the test runner, or the child would run the test itself and start
    // further children.
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    tst_LibraryCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_librarycrash.moc"
