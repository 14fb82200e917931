// The export's views through the program's own start-up, under the renderer
// the environment names, on a screen of 1024 x 768 (the scene drawn at a
// scale below 1): the Export Shows list drawn with both its sides, in a
// window of the screen's size and in the one start-up gives; and the
// export's result told in the one queue of notices: after the notices
// raised before it, never under them, and up until its "OK".

#include "StartupHarness.h"
#include "GuiDriver.h"

#include "GenericDialogController.h"
#include "ImportExportPresenter.h"
#include "TestTimeout.h"
#include "DesktopDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>

#include <algorithm>
#include <cmath>

class TestExportViews : public QObject
{
    Q_OBJECT

public:
    explicit TestExportViews(StartupHarness* harness)
        : m_harness(harness)
        , m_gui(harness->engine())
    {
    }

private:
    StartupHarness* m_harness;
    GuiDriver m_gui;
    QSize m_startSize;

    QQuickWindow* window() const { return m_harness->window(); }
    static ImportExportPresenter* presenter() { return ImportExportPresenter::singleton(); }
    static GenericDialogController* dialog() { return GenericDialogController::singleton(); }
    QString rendererTag() const
    {
        const QSGRendererInterface* renderer = window()->rendererInterface();
        return renderer && renderer->graphicsApi() == QSGRendererInterface::Software ? QStringLiteral("software")
                                                                                      : QStringLiteral("opengl");
    }
    void shoot(const QString& what) const
    {
        m_gui.screenshot(QStringLiteral("exportviews-%1-%2-%3")
                             .arg(rendererTag(), what, QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))));
    }

    // The Export Shows popover open on the library's shows, at rest.
    QQuickItem* openExportShows()
    {
        presenter()->setType(ImportExportPresenter::Shows, false);
        presenter()->addAllShows();
        presenter()->show();
        QQuickItem* popover = m_gui.waitFor(QStringLiteral("importExportPopover"));
        if (!GuiDriver::waitShown(popover) || !m_gui.waitFor(QStringLiteral("importExportTick0"), popover))
            return nullptr;
        return GuiDriver::waitFrame(window()) ? popover : nullptr;
    }

    static bool near(QRgb p, const QColor& c, int tolerance)
    {
        return std::abs(qRed(p) - c.red()) <= tolerance && std::abs(qGreen(p) - c.green()) <= tolerance
            && std::abs(qBlue(p) - c.blue()) <= tolerance;
    }
    // The heights along the list, below its rows, where a side is looked
    // for: nothing else of the frame's colour lies beside the sides there.
    // Across each side's band (a pixel either way), the grabbed window holds
    // the frame's colour, nearer to it than to the list's own.
    QStringList missingSides(const QImage& shown, QQuickItem* frame, QQuickItem* list) const
    {
        const double ratio = double(shown.width()) / window()->width();
        const QRectF r = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        const QRectF px(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
        const QObject* border = frame->property("border").value<QObject*>();
        const QColor ink = border->property("color").value<QColor>();
        const QColor fill = frame->property("color").value<QColor>();
        const int tolerance = std::max({ std::abs(ink.red() - fill.red()), std::abs(ink.green() - fill.green()),
                                         std::abs(ink.blue() - fill.blue()) }) / 2 - 1;
        const double band = border->property("width").toReal() * px.width() / frame->width();
        const double rowsEnd = list->mapToScene(QPointF(0, list->property("contentHeight").toReal())).y() * ratio;
        const double top = std::max(px.top() + band, rowsEnd) + 4;
        const double bottom = px.bottom() - band - 4;
        QStringList missing;
        if (bottom - top < 20)
            return { QStringLiteral("no room below the rows (%1 to %2)").arg(top).arg(bottom) };
        const struct {
            const char* name;
            double from;
            double to;
        } sides[] = { { "left", px.left(), px.left() + band }, { "right", px.right() - band, px.right() } };
        for (const auto& side : sides) {
            int gaps = 0;
            QString first;
            for (int step = 0; step <= 10; ++step) {
                const int y = int(top + (bottom - top) * step / 10);
                bool drawn = false;
                for (int x = int(std::floor(side.from)) - 1; x <= int(std::ceil(side.to)) && !drawn; ++x)
                    drawn = x >= 0 && x < shown.width() && near(shown.pixel(x, y), ink, tolerance);
                if (!drawn && gaps++ == 0)
                    first = QStringLiteral("%1 side not drawn at y %2 (x %3 to %4)").arg(QLatin1String(side.name)).arg(y)
                                .arg(side.from).arg(side.to);
            }
            if (gaps > 0)
                missing << first + QStringLiteral(", %1 of 11 heights").arg(gaps);
        }
        return missing;
    }

    // A notice raised as the program's own are: title, message, one "OK".
    static void raiseNotice(const QString& title, const QString& message)
    {
        GenericDialogController* d = dialog();
        d->ask(d, title, message,
               { { QStringLiteral("OK"), [d] { d->hide(false); }, GenericDialogController::AcknowledgeRole } });
    }

    // The generic dialog up, at rest, taking presses, with this message.
    bool dialogShows(const QString& message) const
    {
        return QTest::qWaitFor(
                   [&] {
                       QQuickItem* text = m_gui.find(QStringLiteral("genericDialogMessage"));
                       return dialog()->isShown() && dialog()->isAnswerable() && text
                           && text->property("text").toString() == message;
                   },
                   TestTimeout::bound())
            && GuiDriver::waitAtRest(m_gui.find(QStringLiteral("genericDialogPanel")));
    }
    // Visible texts in the window that hold this text, outside the generic
    // dialog.
    QStringList shownElsewhere(const QString& text) const
    {
        QStringList found;
        QQuickItem* generic = m_gui.find(QStringLiteral("genericDialog"), nullptr, false);
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible() || item->opacity() <= 0 || item == generic)
                return;
            if (item->inherits("QQuickText") && item->property("text").toString() == text)
                found << item->objectName();
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(window()->contentItem());
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_gui.waitMainWindowUp());
        QVERIFY(m_gui.waitForContent());
        m_startSize = window()->size();
        const QSize screen = window()->screen()->geometry().size();
        QVERIFY2(screen == QSize(1024, 768), "the tests' screen is 1024 x 768 (TESSARA_DISPLAY_SCREEN)");
        QVERIFY2(m_startSize.width() < screen.width(), "start-up's window is smaller than the screen");
    }

    void init()
    {
        presenter()->hide();
        presenter()->clearResultText();
        dialog()->reset(true);
        QTRY_VERIFY(!m_gui.find(QStringLiteral("importExportPopover")) && !dialog()->isShown());
    }

    // The list's frame is a hairline: below a scale of 1 no renderer may
    // round it to less than a screen pixel and leave out its sides.
    void theShowListDrawsBothSides_data()
    {
        QTest::addColumn<bool>("screenSized");
        QTest::newRow("window of the screen's size") << true;
        QTest::newRow("start-up's window") << false;
    }
    void theShowListDrawsBothSides()
    {
        QFETCH(bool, screenSized);
        const QSize size = screenSized ? window()->screen()->geometry().size() : m_startSize;
        window()->resize(size);
        QTRY_COMPARE(window()->size(), size);
        QQuickItem* popover = openExportShows();
        QVERIFY(popover);
        QQuickItem* frame = m_gui.find(QStringLiteral("importExportListFrame"), popover);
        QQuickItem* list = m_gui.find(QStringLiteral("importExportRowList"), popover);
        QVERIFY(frame && list);
        QVERIFY(GuiDriver::waitAtRest(frame));
        QVERIFY(GuiDriver::waitFrame(window()));
        const QImage shown = window()->grabWindow();
        shoot(QStringLiteral("list"));
        const QStringList missing = missingSides(shown, frame, list);
        presenter()->hide();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    }

    // Notices raised while the export's folder dialog is open (the window
    // takes no press until they are read, so that is when they meet an
    // export): the folder picked takes no file, and the export's failure is told after every one of them, never drawn
    // under them, and stays until its own "OK".
    void theFailureWaitsItsTurn_data()
    {
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("alone") << QStringList();
        QTest::newRow("behind a notice") << QStringList { QStringLiteral("The mixer's show is stored.") };
        QTest::newRow("behind a notice and one waiting")
            << QStringList { QStringLiteral("The mixer's show is stored."), QStringLiteral("The mixer's update is ready.") };
    }
    void theFailureWaitsItsTurn()
    {
        QFETCH(QStringList, notices);
        QVERIFY(openExportShows());
        QVERIFY(m_gui.click(QStringLiteral("importExportProceed")));
        QFileDialog* folders = DesktopDialogs::openFileDialog();
        QVERIFY(folders);
        for (int i = 0; i < notices.size(); ++i)
            raiseNotice(QStringLiteral("Notice %1").arg(i + 1), notices.at(i));
        if (!notices.isEmpty())
            QVERIFY(dialogShows(notices.first()));
        QCOMPARE(dialog()->waitingCount(), std::max(0, int(notices.size()) - 1));

        // A folder that takes no file, whoever runs the test.
        const QString picked = QStringLiteral("/sys");
        folders->setDirectory(picked);
        static_cast<QDialog*>(folders)->accept();
        QTRY_VERIFY_WITH_TIMEOUT(!presenter()->resultText().isEmpty(), TestTimeout::bound());
        const QString failure = presenter()->resultText();
        QVERIFY2(failure.startsWith(QStringLiteral("Export failed.")), qPrintable(failure));
        QVERIFY(QDir(picked).entryList({ QStringLiteral("*.orvshow") }).isEmpty());

        // Each notice raised before it in turn, the failure behind them.
        for (int i = 0; i < notices.size(); ++i) {
            QVERIFY2(dialogShows(notices.at(i)), qPrintable(dialog()->getMessageText()));
            QVERIFY2(shownElsewhere(failure).isEmpty(), qPrintable(shownElsewhere(failure).join(QLatin1Char(' '))));
            QCOMPARE(dialog()->waitingCount(), int(notices.size()) - i);
            if (i == 0)
                shoot(QStringLiteral("notice"));
            QVERIFY(m_gui.click(QStringLiteral("genericDialogButton0")));
        }
        QVERIFY2(dialogShows(failure), qPrintable(dialog()->getMessageText()));
        QVERIFY(shownElsewhere(failure).isEmpty());
        QCOMPARE(dialog()->getButtonsText(), QStringList { QStringLiteral("OK") });
        QCOMPARE(dialog()->waitingCount(), 0);
        shoot(QStringLiteral("failure"));

        // Read only by its "OK": a hide meant for another dialog and the
        // next dialog composed leave it up.
        dialog()->hide(true);
        raiseNotice(QStringLiteral("Later"), QStringLiteral("A later notice."));
        QVERIFY(GuiDriver::waitFrame(window()));
        QVERIFY(dialogShows(failure));
        QCOMPARE(presenter()->resultText(), failure);
        QVERIFY(m_gui.click(QStringLiteral("genericDialogButton0")));
        QTRY_COMPARE(presenter()->resultText(), QString());
        QVERIFY(dialogShows(QStringLiteral("A later notice.")));
        QVERIFY(m_gui.click(QStringLiteral("genericDialogButton0")));
        QTRY_VERIFY(!dialog()->isShown());
        QVERIFY(!m_gui.find(QStringLiteral("importExportPopover")));
    }
};

STARTUP_TEST_MAIN(TestExportViews)
#include "gui_exportviews.moc"
