// Import of large archives, as the user starts it: the archive picked
// (unpacked and listed) and every row taken in, timed from the call until
// the popover opens and until the result is shown, with the time per item.
//
// presets N: an archive of N gate presets (meta and data each: at most
//            9,999 fit in an archive's 20,000 entries);
// older N:   an archive of N gate presets of the earlier version (one file
//            each, converted when the archive is listed);
// shows N:   a system backup of N shows of one mixer;
// entries N: an archive of N entries (a description and N - 1 small files in
//            one folder), picked (unpacked and listed) twice, so the second
//            pick also replaces the first.
//
// refused:   each damaged archive the archive tests keep (directory records
//            whose lengths run past the end of the file) picked 20 times,
//            timed until the refusal is shown.
//
// The event loop runs throughout with a 5 ms tick: any work done on the GUI
// thread shows as the longest gap between two ticks ("longest stall").
//
// Usage: bench_import [presets|older|shows|entries|refused] [N]

#include "BinaryJson.h"
#include "GenericDialogController.h"
#include "ImportExportPresenter.h"
#include "PresetDatabase.h"
#include "PresetFormat.h"
#include "PresetTestKit.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "ShowTestKit.h"
#include "TestHome.h"
#include "Zipper.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Serves the event loop until done() or the bound; records the longest time
// between two turns of the loop.
struct Loop
{
    qint64 longestStallNs = 0;

    // Makes the call (a call that blocks is one long stall) and serves the
    // loop until done().
    bool run(const std::function<void()>& call, const std::function<bool()>& done, qint64 boundMs = 3600000)
    {
        QElapsedTimer total;
        total.start();
        QElapsedTimer turn;
        turn.start();
        call();
        // A tick every 5 ms: the loop sleeps between events, as the
        // program's does, and a late tick is a stall.
        QTimer tick;
        tick.setInterval(5);
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestStallNs = qMax(longestStallNs, turn.nsecsElapsed());
            turn.restart();
        });
        tick.start();
        while (!done()) {
            if (total.elapsed() > boundMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        longestStallNs = qMax(longestStallNs, turn.nsecsElapsed());
        return true;
    }
};

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool zipFolder(const QString& folder, const QStringList& parts, const QString& archive)
{
    Zipper zipper(archive);
    bool ok = zipper.add(folder + QStringLiteral("/meta_descr"));
    for (const QString& part : parts)
        ok = ok && zipper.add(folder + QLatin1Char('/') + part);
    return zipper.close() && ok;
}

bool writeDescription(const QString& folder)
{
    return writeFile(folder + QStringLiteral("/meta_descr"),
                     BinaryJson::fromObject(QJsonObject { { QStringLiteral("description"), QStringLiteral("bench") } }));
}

QString presetArchive(const QString& root, int count)
{
    const QString folder = root + QStringLiteral("/presets-src");
    const QByteArray data = PresetFormat::writeData(QVariantMap { { QStringLiteral("threshold"), -30.0 },
                                                                   { QStringLiteral("attack"), 5.0 } });
    for (int n = 1; n <= count; ++n) {
        const QString preset = folder + QStringLiteral("/presets/gate/%1").arg(n);
        PresetFormat::Meta meta;
        meta.name = QStringLiteral("Gate %1").arg(n, 5, 10, QLatin1Char('0'));
        meta.type = 2;
        if (!QDir().mkpath(preset) || !writeFile(preset + QStringLiteral("/meta"), PresetFormat::writeMeta(meta))
            || !writeFile(preset + QStringLiteral("/data"), data))
            return {};
    }
    const QString archive = root + QStringLiteral("/presets.orvpreset");
    return writeDescription(folder) && zipFolder(folder, { QStringLiteral("presets") }, archive) ? archive : QString();
}

// The earlier version's layout: one keyed-archive file per preset, one
// entry each, so 10,000 presets fit in one archive.
QString olderPresetArchive(const QString& root, int count)
{
    const QString folder = root + QStringLiteral("/older-src");
    const QString gate = folder + QStringLiteral("/presets/gate");
    if (!QDir().mkpath(gate))
        return {};
    for (int n = 1; n <= count; ++n) {
        const QString name = QStringLiteral("Gate %1").arg(n, 5, 10, QLatin1Char('0'));
        const QByteArray plist = PresetTestKit::olderPreset({ { QStringLiteral("presettype"),
                                                                 QStringLiteral("<integer>2</integer>") },
                                                               { QStringLiteral("presetname"),
                                                                 QStringLiteral("<string>%1</string>").arg(name) },
                                                               { QStringLiteral("threshold"),
                                                                 QStringLiteral("<real>-30</real>") } });
        if (!writeFile(gate + QStringLiteral("/%1.xml").arg(name), plist))
            return {};
    }
    const QString archive = root + QStringLiteral("/older.orvpreset");
    return writeDescription(folder) && zipFolder(folder, { QStringLiteral("presets") }, archive) ? archive : QString();
}

QString showArchive(const QString& root, int count)
{
    const QString folder = root + QStringLiteral("/shows-src");
    const QString model = folder + QStringLiteral("/model");
    QDir().mkpath(model);
    DevicePtr mixer = offlineMixer(TolvanEnums::CORVANE_MODEL_HOLLINS);
    std::unique_ptr<Show> show(
        Show::newShowAtPath(nullptr, model, TolvanEnums::CORVANE_MODEL_HOLLINS, mixer->parameterModel()));
    if (!show)
        return {};
    show.reset();
    for (int n = 1; n <= count; ++n) {
        const QString target = folder + QStringLiteral("/shows/%1").arg(n);
        QDir().mkpath(target);
        for (const QString& file : QDir(model).entryList(QDir::Files)) {
            if (!QFile::copy(model + QLatin1Char('/') + file, target + QLatin1Char('/') + file))
                return {};
        }
    }
    const QString archive = root + QStringLiteral("/backup.orvbackup");
    return writeDescription(folder) && zipFolder(folder, { QStringLiteral("shows") }, archive) ? archive : QString();
}

QString entryArchive(const QString& root, int count, const QString& name)
{
    const QString folder = root + QStringLiteral("/entries-src");
    QDir().mkpath(folder + QStringLiteral("/other"));
    for (int n = 1; n < count; ++n) {
        if (!writeFile(folder + QStringLiteral("/other/file%1").arg(n), QByteArray::number(n)))
            return {};
    }
    const QString archive = root + QLatin1Char('/') + name;
    return writeDescription(folder) && zipFolder(folder, { QStringLiteral("other") }, archive) ? archive : QString();
}

void report(const char* what, qint64 ns, int items, qint64 stallNs)
{
    std::printf("  %-26s %9.3f s  %8.1f us/item  longest stall %7.1f ms\n", what, double(ns) / 1e9,
                double(ns) / 1e3 / qMax(1, items), double(stallNs) / 1e6);
}

int runRefused()
{
    ImportExportPresenter* presenter = ImportExportPresenter::singleton();
    presenter->setType(ImportExportPresenter::Shows, true);
    const QDir fixtures(QStringLiteral(TESSARA_ARCHIVE_FIXTURES "/zip-long-records"));
    const QStringList files = fixtures.entryList({ QStringLiteral("*.Orvshow") }, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no damaged archives in %s\n", qPrintable(fixtures.path()));
        return 1;
    }
    constexpr int picks = 20;
    for (const QString& file : files) {
        const QString path = fixtures.filePath(file);
        std::printf("%s: %lld bytes\n", qPrintable(file), static_cast<long long>(QFileInfo(path).size()));
        QElapsedTimer timer;
        timer.start();
        qint64 stall = 0;
        for (int i = 0; i < picks; ++i) {
            presenter->clearResultText();
            Loop pick;
            if (!pick.run([&] { presenter->pickedImportArchiveAtPath(path); },
                          [&] { return !presenter->resultText().isEmpty(); })
                || presenter->isShown()) {
                std::fprintf(stderr, "the archive was not refused\n");
                return 1;
            }
            stall = std::max(stall, pick.longestStallNs);
        }
        report("pick (refused)", timer.nsecsElapsed() / picks, 1, stall);
        std::printf("  result: %s\n", qPrintable(presenter->resultText()));
    }
    return 0;
}

int run(const QString& mode, int count)
{
    QTemporaryDir root;
    ImportExportPresenter* presenter = ImportExportPresenter::singleton();
    ShowDatabase::singleton();
    PresetDatabase::userPresetDatabase();
    QString archive;
    if (mode == QLatin1String("shows")) {
        archive = showArchive(root.path(), count);
        presenter->setType(ImportExportPresenter::System, true);
    } else if (mode == QLatin1String("older")) {
        archive = olderPresetArchive(root.path(), count);
        presenter->setType(ImportExportPresenter::GatePreset, true);
    } else if (mode == QLatin1String("entries")) {
        archive = entryArchive(root.path(), count, QStringLiteral("entries.orvbackup"));
        presenter->setType(ImportExportPresenter::System, true);
    } else {
        archive = presetArchive(root.path(), count);
        presenter->setType(ImportExportPresenter::GatePreset, true);
    }
    if (archive.isEmpty()) {
        std::fprintf(stderr, "could not build the archive\n");
        return 1;
    }
    std::printf("%s: %d items, archive %lld bytes\n", qPrintable(mode), count,
                static_cast<long long>(QFileInfo(archive).size()));

    Loop pick;
    QElapsedTimer timer;
    timer.start();
    if (!pick.run([&] { presenter->pickedImportArchiveAtPath(archive); },
                  [&] { return presenter->isShown() || !presenter->resultText().isEmpty(); })
        || !presenter->isShown()) {
        std::fprintf(stderr, "the archive was not opened: %s\n", qPrintable(presenter->resultText()));
        return 1;
    }
    report("pick (unpack and list)", timer.nsecsElapsed(), count, pick.longestStallNs);
    const QStringList rows = presenter->labels();

    if (mode == QLatin1String("entries")) {
        presenter->hide();
        Loop again;
        timer.start();
        if (!again.run([&] { presenter->pickedImportArchiveAtPath(archive); },
                       [&] { return presenter->isShown() || !presenter->resultText().isEmpty(); })
            || !presenter->isShown())
            return 1;
        report("pick again (replaces it)", timer.nsecsElapsed(), count, again.longestStallNs);
        return 0;
    }

    QList<int> all;
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).startsWith(ImportExportPresenter::headerMarker()))
            all.append(i);
    }
    presenter->hide();
    Loop take;
    timer.start();
    bool started = false;
    if (!take.run([&] { started = presenter->proceedToImportWithIndexes(all); },
                  [&] { return !started || !presenter->resultText().isEmpty(); })
        || !started)
        return 1;
    report("import (take in)", timer.nsecsElapsed(), all.size(), take.longestStallNs);
    std::printf("  result: %s\n", qPrintable(presenter->resultText()));
    const int shows = ShowDatabase::singleton()->getShowCount();
    const int presets = PresetDatabase::userPresetDatabase()->numberOfPresetsForType(Preset::PresetTypeGate);
    std::printf("  library: %d shows, %d gate presets\n", shows, presets);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestHome home;
    const QString mode = argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("presets");
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    if (mode == QLatin1String("refused"))
        return runRefused();
    return run(mode, count);
}
