#include <QtTest>

#include "ConnectivityManager.h"
#include "FolderRemover.h"
#include "GlobalSettings.h"
#include "ImportExportPresenter.h"
#include "Preset.h"
#include "PresetDatabase.h"
#include "PresetFormat.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowTestKit.h"
#include "TempFolder.h"
#include "TessaraApplication.h"
#include "TestHome.h"
#include "Zipper.h"

#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <cstdio>
#include <memory>

// Nothing of an import is left behind when the program dies during one: a
// child process picks and imports a backup without pause and is killed
// (SIGKILL) at a random moment, 25 times. After each kill a fresh process
// builds the libraries and picks an archive, as the next session would;
// once its background removals are done, no work, staging or unpacking
// folder is left, and every listed show and preset is whole. An import the
// kill stopped after it had begun to fill the libraries is told at that
// start, with the number of items that came in. An orderly quit (SIGTERM)
// during a large import keeps that record too.
namespace {

constexpr int kills = 25;
constexpr int presetCount = 60;
// Enough presets that an import is still placing them well after its first
// batch came in.
constexpr int largePresetCount = 1500;

// The program's own names, so every process of the test finds the
// libraries, and the record of an import under way, where the program does.
void useProgramNames()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(GlobalSettings::organizationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(GlobalSettings::organizationDomain));
    QCoreApplication::setApplicationName(QString::fromLatin1(GlobalSettings::applicationName));
}

void say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool wait(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 60000);
}

// A backup of one show and count gate presets, built in folder.
QString buildBackup(const QString& folder, int count = presetCount)
{
    const QString source = folder + "/source";
    DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
    QDir().mkpath(source + "/shows/1");
    std::unique_ptr<Show> show(Show::newShowAtPath(nullptr, source + "/shows/1", TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                   mixer->parameterModel()));
    if (!show)
        return {};
    for (int n = 1; n <= count; ++n) {
        const QString preset = source + "/presets/gate/" + QString::number(n);
        QDir().mkpath(preset);
        PresetFormat::Meta meta;
        meta.name = "Gate " + QString::number(n);
        meta.type = Preset::PresetTypeGate;
        if (!writeBytes(preset + "/meta", PresetFormat::writeMeta(meta))
            || !writeBytes(preset + "/data", PresetFormat::writeData(QVariantMap { { "threshold", -12.0 } })))
            return {};
    }
    const QString archive = folder + "/backup.orvbackup";
    Zipper zipper(archive);
    const bool ok = zipper.add(source + "/shows") && zipper.add(source + "/presets");
    return zipper.close() && ok ? archive : QString();
}

// The shows and user presets of the libraries.
int itemCount()
{
    int count = ShowDatabase::singleton()->getShowCount();
    for (int t = Preset::PresetTypeFirst; t <= Preset::PresetTypeLast; ++t)
        count += PresetDatabase::userPresetDatabase()->numberOfPresetsForType(Preset::PresetType(t));
    return count;
}

// The child: imports the backup again and again until it is killed.
int runChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    useProgramNames();
    QStandardPaths::setTestModeEnabled(true);
    const QString archive = QString::fromLocal8Bit(argv[2]);
    ImportExportPresenter* presenter = ImportExportPresenter::singleton();
    ShowDatabase::singleton();
    PresetDatabase::userPresetDatabase();
    say("ready");
    for (;;) {
        presenter->setType(ImportExportPresenter::System, true);
        presenter->clearResultText();
        presenter->pickedImportArchiveAtPath(archive);
        if (!wait([presenter] { return !presenter->isBusy(); }) || !presenter->isShown())
            return 1;
        QList<int> rows;
        const QStringList labels = presenter->labels();
        for (int i = 0; i < labels.size(); ++i)
            rows << i;
        presenter->hide();
        say("counts " + QByteArray::number(itemCount()));
        if (!presenter->proceedToImportWithIndexes(rows) || !wait([presenter] { return !presenter->isBusy(); }))
            return 1;
        say("imported");
        // The library is emptied now and then, in the background too.
        if (PresetDatabase::userPresetDatabase()->numberOfPresetsForType(Preset::PresetTypeGate) > 4 * presetCount)
            PresetDatabase::userPresetDatabase()->deleteAllPresets();
    }
}

// The child of an orderly quit: imports the backup once inside its event
// loop until SIGTERM ends it, through the program's own quit: its
// application object (signal handling, the quit that follows aboutToQuit),
// its communications thread, and its shutdown, which waits for that thread
// while it serves the calls queued for the GUI thread.
int runQuitChild(int argc, char** argv)
{
    TessaraApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ConnectivityManager::get_instance();

    const QString archive = QString::fromLocal8Bit(argv[2]);
    ImportExportPresenter* presenter = ImportExportPresenter::singleton();
    ShowDatabase::singleton();
    PresetDatabase::userPresetDatabase();
    presenter->setType(ImportExportPresenter::System, true);
    presenter->pickedImportArchiveAtPath(archive);
    if (!wait([presenter] { return !presenter->isBusy(); }) || !presenter->isShown())
        return 1;
    QList<int> rows;
    const int rowCount = presenter->labels().size();
    for (int i = 0; i < rowCount; ++i)
        rows << i;
    presenter->hide();
    say("counts " + QByteArray::number(itemCount()));
    if (!presenter->proceedToImportWithIndexes(rows))
        return 1;
    // The libraries begin to change once the import is recorded.
    const QString record = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/importunderway";
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, application.application(), [&] {
        if (QFile::exists(record)) {
            say("placing");
            watch.stop();
        }
    });
    watch.start(1);
    const int result = application.exec();
    application.shutdown();
    say("result " + presenter->resultText().toUtf8());
    return result;
}

// What a kill may have left, listed by a process of its own, as the next
// session finds it.
int runCheck(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    useProgramNames();
    QStandardPaths::setTestModeEnabled(true);
    // As the program's start does: what no running copy holds goes.
    TempFolder::removeLeftovers();
    const QString archive = QString::fromLocal8Bit(argv[2]);
    ShowDatabase* shows = ShowDatabase::singleton();
    PresetDatabase* presets = PresetDatabase::userPresetDatabase();
    ImportExportPresenter* presenter = ImportExportPresenter::singleton();
    // An import the kill stopped after it had begun to fill the libraries is
    // told, with what came in since the child last counted.
    const QString told = presenter->resultText();
    if (!told.isEmpty()) {
        const int before = argc >= 4 ? QByteArray(argv[3]).toInt() : -1;
        const int came = itemCount() - before;
        const QString expected = QStringLiteral("The last import was stopped before it was done: ")
            + (came == 0 ? QStringLiteral("nothing came in.")
                         : came == 1 ? QStringLiteral("1 item came in.") : QStringLiteral("%1 items came in.").arg(came));
        if (before < 0 || told != expected)
            say("fault: told \"" + told.toUtf8() + "\", expected \"" + expected.toUtf8() + '"');
        else
            say("told");
    }
    presenter->setType(ImportExportPresenter::System, true);
    presenter->pickedImportArchiveAtPath(archive);
    if (!wait([presenter] { return !presenter->isBusy(); }) || !presenter->isShown() || !FolderRemover::waitUntilIdle(60000)) {
        say("fault: the next pick did not complete");
        return 0;
    }
    const QDir::Filters hidden = QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot;
    const QString own = TempFolder::path();
    const QStringList copies = QDir(TempFolder::sharedPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : copies) {
        if (name != QFileInfo(own).fileName() && name != QFileInfo(own).fileName() + QLatin1String(".lock"))
            say("fault: left in the per-user temporary folder: " + name.toUtf8());
    }
    const QStringList temp = QDir(own).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : temp) {
        if (name != QLatin1String("OrvDevice_tmp"))
            say("fault: left in the temporary folder: " + name.toUtf8());
    }
    for (const QString& name : QDir(presets->rootPath()).entryList({ ".*" }, hidden))
        say("fault: left in the preset library: " + name.toUtf8());
    QDir appData(presets->rootPath());
    appData.cdUp();
    for (const QString& name : appData.entryList({ ".presetsVersionFive-*" }, hidden))
        say("fault: left beside the preset library: " + name.toUtf8());
    for (const QString& name : QDir(shows->getPath()).entryList({ ".*" }, hidden))
        say("fault: left in the show library: " + name.toUtf8());
    for (int i = 0; i < presets->numberOfPresetsForType(Preset::PresetTypeGate); ++i) {
        Preset* preset = presets->presetAtTypeAndIndex(Preset::PresetTypeGate, i);
        QVariantMap values;
        if (!PresetFormat::readData(PresetFormat::readFile(preset->getPath() + "/data", PresetFormat::maxDataSize),
                                    &values)
            || values.isEmpty())
            say("fault: a listed preset is not whole: " + preset->getPath().toUtf8());
    }
    say(QByteArray("checked ") + QByteArray::number(shows->getShowCount()) + ' '
        + QByteArray::number(presets->numberOfPresetsForType(Preset::PresetTypeGate)));
    return 0;
}

} // namespace

class tst_ImportCrash : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;

private slots:
    void killedAtRandom()
    {
        QStandardPaths::setTestModeEnabled(true);
        QTemporaryDir folder;
        const QString archive = buildBackup(folder.path());
        QVERIFY(!archive.isEmpty());
        QRandomGenerator random(20261215);
        int midImport = 0;
        int told = 0;
        for (int round = 0; round < kills; ++round) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), { "--child", archive });
            QVERIFY(child.waitForStarted(10000));
            QByteArray output;
            while (!output.contains("ready\n")) {
                QVERIFY2(child.waitForReadyRead(30000), "the child did not start importing");
                output += child.readAllStandardOutput();
            }
            QTest::qSleep(1 + int(random.bounded(400)));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            output += child.readAllStandardOutput();
            if (!output.endsWith("imported\n"))
                ++midImport;
            // What the libraries held before the import the kill stopped.
            QByteArray before = "-1";
            const int counted = output.lastIndexOf("counts ");
            if (counted >= 0 && output.indexOf("imported\n", counted) < 0)
                before = output.mid(counted + 7, output.indexOf('\n', counted) - counted - 7);

            QProcess check;
            check.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            check.start(QCoreApplication::applicationFilePath(), { "--check", archive, QString::fromLatin1(before) });
            QVERIFY(check.waitForFinished(120000));
            const QByteArray report = check.readAllStandardOutput();
            QVERIFY2(!report.contains("fault:") && report.contains("checked "),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(QString::fromUtf8(report))));
            if (report.contains("told\n"))
                ++told;
        }
        qInfo("%d of %d kills came during an import; %d stopped imports were told", midImport, kills, told);
    }

    // SIGTERM once the import has begun to fill the libraries: the program
    // quits in order, and the next start still tells what came in.
    void orderlyQuitDuringImport()
    {
        QStandardPaths::setTestModeEnabled(true);
        QTemporaryDir folder;
        const QString archive = buildBackup(folder.path(), largePresetCount);
        QVERIFY(!archive.isEmpty());

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The program's application object, with no window.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), { "--quit-child", archive });
        QVERIFY(child.waitForStarted(10000));
        QByteArray output;
        while (!output.contains("placing\n")) {
            QVERIFY2(child.waitForReadyRead(60000), "the child did not start placing");
            output += child.readAllStandardOutput();
        }
        child.terminate();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        output += child.readAllStandardOutput();
        // The quit came while the import was still under way.
        QVERIFY2(output.contains("result The import was cancelled. "), output.constData());
        const int counted = output.indexOf("counts ");
        QVERIFY(counted >= 0);
        const QByteArray before = output.mid(counted + 7, output.indexOf('\n', counted) - counted - 7);

        QProcess check;
        check.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        check.start(QCoreApplication::applicationFilePath(), { "--check", archive, QString::fromLatin1(before) });
        QVERIFY(check.waitForFinished(120000));
        const QByteArray report = check.readAllStandardOutput();
        QVERIFY2(!report.contains("fault:") && report.contains("told\n") && report.contains("checked "),
                 report.constData());
    }
};

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--quit-child") == 0)
        return runQuitChild(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--check") == 0)
        return runCheck(argc, argv);
    QCoreApplication app(argc, argv);
    tst_ImportCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_importcrash.moc"
