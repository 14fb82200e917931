// The import popover of the program's own window opening on the rows of a
// large archive of gate presets, as the user gets there: the archive picked
// (unpacked and listed on a thread of its own), the popover opening with
// every row, and then the kind of import changed while it shows. Reported
// for each, as the longest stall of the GUI thread: the event loop runs
// throughout with a 5 ms tick, and the longest gap between two ticks is work
// the window could not answer through. The period ends with the first frame
// drawn after the row list holds every row.
//
// The first opening of the popover in a run (fonts, pictures and the scene
// drawn for the first time, by software GL under Xvfb) is measured on an
// archive of one preset and reported on its own line; each count is then
// opened three times (the median and the longest reported), since the
// renderer's threads share the machine with the unpacking.
//
// Not a test: it asserts nothing and is never run by the test command.
//
// Usage: bench_archiveviews [N...]   (preset counts; 1000 and 9990 without)

#include "BinaryJson.h"
#include "ImportExportPresenter.h"
#include "PresetFormat.h"
#include "TessaraApplication.h"
#include "TestHome.h"
#include "Zipper.h"
#include "../GuiThreadStall.h"
#include "../ProgramWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using GuiThreadStall::findItem;
using GuiThreadStall::longestStall;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An archive of count gate presets (meta and data each).
QString presetArchive(const QString& root, int count)
{
    const QString folder = root + QStringLiteral("/presets-src");
    const QByteArray data = PresetFormat::writeData(QVariantMap { { QStringLiteral("threshold"), -30.0 } });
    for (int n = 1; n <= count; ++n) {
        const QString preset = folder + QStringLiteral("/presets/gate/%1").arg(n);
        PresetFormat::Meta meta;
        meta.name = QStringLiteral("Gate %1").arg(n, 5, 10, QLatin1Char('0'));
        meta.type = 2;
        if (!QDir().mkpath(preset) || !writeFile(preset + QStringLiteral("/meta"), PresetFormat::writeMeta(meta))
            || !writeFile(preset + QStringLiteral("/data"), data))
            return {};
    }
    if (!writeFile(folder + QStringLiteral("/meta_descr"),
                   BinaryJson::fromObject(QJsonObject { { QStringLiteral("description"), QStringLiteral("bench") } })))
        return {};
    const QString archive = root + QStringLiteral("/presets.orvpreset");
    Zipper zipper(archive);
    const bool ok = zipper.add(folder + QStringLiteral("/meta_descr")) && zipper.add(folder + QStringLiteral("/presets"));
    return zipper.close() && ok ? archive : QString();
}

} // namespace

int main(int argc, char* argv[])
{
    TestHome home;
    TessaraApplication::prepare(argc, argv);
    TessaraApplication application(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QByteArray(argv[i]).toInt();
    if (counts.isEmpty())
        counts = { 1000, 9990 };
    application.start();
    QQuickWindow* window = shownProgramWindow(application, 20000);
    if (!window)
        return 1;
    ImportExportPresenter* presenter = ImportExportPresenter::singleton();
    // One opening and one change of kind: the longest stall of each, in ms.
    const auto measure = [&](int count, double* open, double* retype) {
        QTemporaryDir folder;
        const QString archive = presetArchive(folder.path(), count);
        if (archive.isEmpty())
            return false;
        const auto rowsShown = [&] {
            QQuickItem* list = findItem(window->contentItem(), QStringLiteral("importExportRowList"));
            QQuickItem* popover = findItem(window->contentItem(), QStringLiteral("importExportPopover"));
            return !presenter->isBusy() && list && popover && popover->isVisible()
                && list->property("count").toInt() == count + 1;
        };
        presenter->setType(ImportExportPresenter::GatePreset, true);
        *open = longestStall(window, [&] { presenter->pickedImportArchiveAtPath(archive); }, rowsShown);
        // Another kind of import while the popover shows: its rows are read
        // again.
        *retype = longestStall(window, [&] { presenter->setType(ImportExportPresenter::System, true); }, rowsShown);
        presenter->hide();
        presenter->setType(ImportExportPresenter::None, false);
        QTest::qWait(200);
        return *open >= 0 && *retype >= 0;
    };
    std::printf("longest stall of the GUI thread (ms)\n%-22s  %-22s  %-22s\n", "", "rows open",
                "kind changed");
    std::printf("%-22s  %-10s  %-10s  %-10s  %-10s\n", "presets", "median", "longest", "median", "longest");
    double open = 0;
    double retype = 0;
    if (!measure(1, &open, &retype)) {
        std::fprintf(stderr, "the first opening did not complete\n");
        return 1;
    }
    std::printf("%-22s  %-10.1f  %-10s  %-10.1f\n", "1 (first opening)", open, "", retype);
    for (int count : qAsConst(counts)) {
        QVector<double> opens;
        QVector<double> retypes;
        for (int round = 0; round < 3; ++round) {
            if (!measure(count, &open, &retype)) {
                std::fprintf(stderr, "the archive of %d presets did not open\n", count);
                return 1;
            }
            opens << open;
            retypes << retype;
        }
        std::sort(opens.begin(), opens.end());
        std::sort(retypes.begin(), retypes.end());
        std::printf("%-22d  %-10.1f  %-10.1f  %-10.1f  %-10.1f\n", count, opens[1], opens[2], retypes[1], retypes[2]);
        std::fflush(stdout);
    }
    return 0;
}
