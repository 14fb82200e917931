// The offline shows tab of the program's own window opening on a library of
// pictured shows, as the user gets there: the shows view open, the tab
// picked. Reported as the longest stall of the GUI thread (see
// GuiThreadStall.h); the period ends with the first frame drawn after the
// tab shows "New Show" and, in every cell of the rows the grid's height
// spans, the show's button with its picture read (the first show, the
// offline mixer's own, has none). The window fills the screen. The time
// until that frame is reported beside (the buttons are made between frames).
//
// The first opening in a run (fonts and pictures drawn for the first time,
// by software GL under Xvfb) is reported on its own line; the tab is then
// opened three more times (the median and the longest reported).
//
// Not a test: it asserts nothing and is never run by the test command. Run
// under a display (Xvfb with Mesa's llvmpipe):
//
//     LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/showviews/bench_offlineshows [N]
//
// Usage: bench_offlineshows [N]   (shows, each with its picture; 500 without)

#include "../GuiThreadStall.h"
#include "../ProgramWindow.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "RootPresenter.h"
#include "Show.h"
#include "ShowDatabase.h"
#include "TessaraApplication.h"
#include "TestHome.h"

#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdio>

using GuiThreadStall::findItem;
using GuiThreadStall::longestStall;

namespace {

// A picture of a show: a gradient of its own colours under some grain, as
// a photograph is (a flat picture would decode in no time).
QImage showPicture(int n)
{
    QImage image(128, 128, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 128, 128);
    gradient.setColorAt(0, QColor::fromHsv((n * 37) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((n * 37 + 120) % 360, 160, 90));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QRandomGenerator grain(quint32(n) + 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = int(grain.bounded(24)) - 12;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255), qBound(0, qBlue(p) + d, 255));
        }
    }
    return image;
}

void collect(QQuickItem* root, const QString& name, QList<QQuickItem*>* found)
{
    if (!root)
        return;
    if (root->objectName() == name)
        found->append(root);
    for (QQuickItem* child : root->childItems())
        collect(child, name, found);
}

} // namespace

int main(int argc, char* argv[])
{
    TestHome home;
    TessaraApplication::prepare(argc, argv);
    TessaraApplication application(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    application.start();
    QQuickWindow* window = shownProgramWindow(application, 20000);
    if (!window)
        return 1;
    // Filling the screen, as a window at a show does: the most buttons in
    // sight.
    window->resize(window->screen()->availableSize());
    auto* mixer = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
    ShowDatabase* library = ShowDatabase::singleton();
    while (library->getShowCount() < count) {
        Show* show = library->createNewShowFromDevice(mixer, true);
        if (!show) {
            std::fprintf(stderr, "no show could be made\n");
            return 1;
        }
        show->setName(QStringLiteral("Show %1").arg(library->getShowCount(), 3, 10, QLatin1Char('0')));
        QImage picture = showPicture(library->getShowCount());
        show->setShowImage(&picture);
    }

    RootPresenter::singleton()->setCurrentSlideover(RootPresenter::SLIDEOVER_SHOWS);
    QQuickItem* shows = nullptr;
    if (!QTest::qWaitFor([&] { return (shows = findItem(window->contentItem(), QStringLiteral("showsSlideoverView"))); },
                         20000)) {
        std::fprintf(stderr, "the shows view did not open\n");
        return 1;
    }
    // The tab with "New Show", and every cell of the rows the grid's
    // height spans holding its show button with its picture read. A show
    // without a picture leaves its Image empty (the first show, the offline
    // mixer's own); every other has read its picture.
    const auto shown = [&] {
        QQuickItem* tab = findItem(shows, QStringLiteral("offlineShowsView"));
        QQuickItem* grid = findItem(tab, QStringLiteral("offlineShowsScroller"));
        if (!grid || !findItem(tab, QStringLiteral("newShowButton")))
            return false;
        const int rows = int(std::ceil(grid->height() / grid->property("cellHeight").toReal()));
        const int cells = std::min(grid->property("count").toInt(), rows * grid->property("columns").toInt());
        for (int index = 0; index < cells; ++index) {
            QQuickItem* cell = nullptr;
            QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, cell), Q_ARG(int, index));
            QQuickItem* picture = findItem(cell, QStringLiteral("showPicture"));
            if (!picture || picture->property("status").toInt() == 2)
                return false;
        }
        return cells > 0;
    };
    double period = 0;
    const auto open = [&] {
        shows->setProperty("selection", 0);
        QTest::qWait(300);
        return longestStall(window, [&] { shows->setProperty("selection", 1); }, shown, &period);
    };
    std::printf("longest stall of the GUI thread opening the offline shows (ms), %d shows with pictures, "
                "window %dx%d\n",
                library->getShowCount(), window->width(), window->height());
    const double first = open();
    if (first < 0) {
        std::fprintf(stderr, "the offline shows did not show\n");
        return 1;
    }
    QList<QQuickItem*> buttons;
    collect(shows, QStringLiteral("showPicture"), &buttons);
    std::printf("%-16s  %.1f  (filled after %.0f ms, %d show buttons made)\n", "first opening", first, period,
                int(buttons.size()));
    QVector<double> stalls;
    QVector<double> periods;
    for (int round = 0; round < 3; ++round) {
        const double stall = open();
        if (stall < 0) {
            std::fprintf(stderr, "the offline shows did not show\n");
            return 1;
        }
        stalls << stall;
        periods << period;
    }
    std::sort(stalls.begin(), stalls.end());
    std::sort(periods.begin(), periods.end());
    std::printf("%-16s  %.1f  (filled after %.0f ms, median)\n%-16s  %.1f\n", "median", stalls[1], periods[1],
                "longest", stalls[2]);
    return 0;
}
