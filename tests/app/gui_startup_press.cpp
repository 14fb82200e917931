// A press at the first moment of the program's start-up, with the splash's
// fade-out as the user sees it (the theme's durations as the program has
// them): the strips show through the fading splash while the popovers are
// still to be built. The first press on a strip's name box builds the
// channel popover it asks for at once and opens it, as the mix selector,
// quick access and effects buttons open theirs.

#include "StartupHarness.h"
#include "GuiDriver.h"

#include "Channel.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "TestTimeout.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

class TestStartupPress : public QObject
{
    Q_OBJECT

public:
    explicit TestStartupPress(StartupHarness* harness)
        : m_harness(harness)
        , gui(harness->engine())
    {
    }

private:
    StartupHarness* m_harness;
    GuiDriver gui;

    QQuickWindow* window() const { return m_harness->window(); }
    // Shown items only: a strip's loader keeps its strip hidden until ready.
    static QQuickItem* visibleItem(QQuickItem* item, const QString& name)
    {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = visibleItem(child, name))
                return found;
        }
        return nullptr;
    }
    // Frames the window shows from now on.
    bool waitFrames(int count)
    {
        int frames = 0;
        QObject counter;
        connect(window(), &QQuickWindow::frameSwapped, &counter, [&frames] { ++frames; });
        return QTest::qWaitFor([&] { return frames >= count; }, TestTimeout::bound());
    }

private slots:
    // The splash fades as it does for a user; the test engine has every
    // duration at 0, which would take it away before any press.
    void initTestCase()
    {
        QVERIFY(window());
        QVERIFY(!window()->property("mainLoaded").toBool());
        QQmlComponent component(m_harness->engine());
        component.setData("import QtQml 2.15\nimport theme 1.0\nQtObject { Component.onCompleted: Theme.animationScale = 1 }\n",
                          QUrl(QStringLiteral("qrc:/tests/animations-on.qml")));
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
    }

    void firstPressOnAStripNameOpensTheChannelPopover()
    {
        QQuickWindow* w = window();
        // The strips as soon as they show: polled on every turn of the event
        // loop, no later than needed.
        QQuickItem* nameBox = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                nameBox = visibleItem(visibleItem(w->contentItem(), QStringLiteral("strip_1")), QStringLiteral("nameBox"));
                return nameBox && nameBox->width() > 0 && nameBox->height() > 0 && w->property("mainLoaded").toBool();
            },
            TestTimeout::bound()));
        // The splash is still fading over them and nothing of the popovers is
        // there: the press is what asks for them.
        QQuickItem* splash = w->findChild<QQuickItem*>(QStringLiteral("splash"));
        QVERIFY(splash && splash->isVisible());
        QObject* popovers = w->findChild<QObject*>(QStringLiteral("popovers"));
        QVERIFY(popovers);
        QVERIFY(!popovers->property("item").value<QObject*>());

        // Held for a few frames, as a finger or a mouse button is.
        const QPoint at = gui.centreOf(nameBox);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(waitFrames(2));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);

        QObject* built = popovers->property("item").value<QObject*>();
        QVERIFY2(built, "the press did not reach the strip");
        auto* popover = qobject_cast<QQuickItem*>(built->property("channelPopover").value<QObject*>());
        QVERIFY(popover);
        QVERIFY(popover->property("shown").toBool());
        auto* device = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
        QVERIFY(device);
        QCOMPARE(popover->property("channel").value<QObject*>(), static_cast<QObject*>(device->channelModel()->input(0)));
        QVERIFY(GuiDriver::waitShown(popover));
        QCOMPARE(popover->property("title").toString(), QStringLiteral("Ch 1"));
        QVERIFY(gui.find(QStringLiteral("linkCell"), popover));
        // Still open once the splash has gone.
        QTRY_VERIFY_WITH_TIMEOUT(!w->findChild<QQuickItem*>(QStringLiteral("splash")), TestTimeout::bound());
        QVERIFY(popover->property("shown").toBool() && popover->isVisible());
        gui.screenshot(QStringLiteral("startup-press-channel-popover"));
        popover->setProperty("shown", false);
        QVERIFY(GuiDriver::waitShown(popover, false));
        QTRY_VERIFY_WITH_TIMEOUT(w->property("everythingBuilt").toBool(), TestTimeout::bound());
    }
};

STARTUP_TEST_MAIN(TestStartupPress)
#include "gui_startup_press.moc"
