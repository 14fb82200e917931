// The readout as the user sees it in the real window, through the program's
// own start-up on a model-12 mixer object connected to the simulated mixer:
// one row per way the navigation bar's readout is moved (an effect type
// chosen in the type list, a handle of the EQ graph held), each read from the bar's channel line, parameter
// line and value fields and, where the row names them, from the readouts
// beside the controls. Screenshots of each row go under the build folder.

#include "StartupHarness.h"
#include "GuiDriver.h"
#include "SimulatedMixerSession.h"

#include "Channel.h"
#include "ChannelPresenter.h"
#include "FxParameterModel.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDevicePresenter.h"
#include "OrvDeviceReadoutViewModel.h"
#include "Parameter.h"
#include "TestTimeout.h"

#include <QtTest>

class TestReadout;
// A row's step: what the user does before the readout is read.
using ReadoutStep = void (TestReadout::*)();
Q_DECLARE_METATYPE(ReadoutStep)

class TestReadout : public QObject, protected SimulatedMixerGuiTest
{
    Q_OBJECT

public:
    explicit TestReadout(StartupHarness* harness)
        : SimulatedMixerGuiTest(harness)
    {
    }

private:
    // The bar's texts as drawn.
    QString shownChannel() { return gui.textOf(QStringLiteral("readoutChannelName")); }
    QString shownParameter() { return gui.textOf(QStringLiteral("readoutParameterName")); }
    QStringList shownValues()
    {
        QStringList texts;
        QQuickItem* value = gui.find(QStringLiteral("readoutValue"));
        for (int i = 0; value; ++i) {
            QQuickItem* field = gui.find(QStringLiteral("readoutField") + QString::number(i), value);
            if (!field)
                break;
            texts << field->property("text").toString();
        }
        return texts;
    }

    // ---- Steps ----
    void chooseType(int type)
    {
        if (!gui.find(QStringLiteral("effectsView")))
            QVERIFY(gui.click(QStringLiteral("effectsButton")));
        QQuickItem* view = gui.waitFor(QStringLiteral("effectsView"));
        QVERIFY(view);
        QVERIFY(GuiDriver::waitAtRest(view));
        QVERIFY(gui.click(QStringLiteral("fxTab_0"), view));
        QVERIFY(gui.click(QStringLiteral("fxTypeButton"), view));
        QQuickItem* list = gui.waitFor(QStringLiteral("fxSelectionPopover"));
        QVERIFY(list);
        QVERIFY(gui.click(QStringLiteral("fxTypeCell_") + QString::number(type), list));
        QTRY_COMPARE(mixer->parameterModel()->fxTypeid(0)->getValue().toInt(), type);
    }
    void chooseHallReverb() { chooseType(7); }
    void chooseLargeRoomReverb() { chooseType(6); }
    void choosePlateReverb() { chooseType(2); }
    void chooseMonoDelay() { chooseType(11); }
    void chooseNone() { chooseType(0); }

    // Input 1's EQ page in the Channel tab.
    QQuickItem* openInputEq(int i)
    {
        closeEffects();
        if (!gui.click(QStringLiteral("viewSegment_Mixer")))
            return nullptr;
        QQuickItem* strip = gui.waitFor(QStringLiteral("strip_") + input(i)->shortName());
        if (!strip || !gui.click(gui.waitFor(QStringLiteral("eqThumbnail"), strip)))
            return nullptr;
        QQuickItem* view = gui.waitFor(QStringLiteral("channelView"));
        if (!view || !QTest::qWaitFor([view] { return view->isVisible(); }, TestTimeout::bound()))
            return nullptr;
        QQuickItem* handle = gui.waitFor(QStringLiteral("eqHandle1"), view);
        return handle && GuiDriver::waitAtRest(handle) ? view : nullptr;
    }
    void closeEffects()
    {
        QQuickItem* effects = gui.find(QStringLiteral("effectsView"));
        if (effects)
            gui.click(QStringLiteral("effectsButton"));
        QTRY_VERIFY(!gui.find(QStringLiteral("effectsView")));
    }

    // Presses band 1's handle of the graph and keeps it held.
    void holdEqGraph()
    {
        QVERIFY(openInputEq(0));
        QQuickItem* handle = gui.waitFor(QStringLiteral("eqHandle1"));
        QVERIFY(handle);
        m_held = gui.at(handle, handle->width() / 2, handle->height() / 2);
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, m_held);
        QTRY_VERIFY(mixer->readoutViewModel()->getIsEqGraphTouch());
    }
    void releaseEqGraph()
    {
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, m_held);
        QTRY_VERIFY(!mixer->readoutViewModel()->getIsEqGraphTouch());
    }

    QPoint m_held;

private slots:
    void initTestCase()
    {
        QVERIFY(startOnModel12());
    }

    void readout_data()
    {
        QTest::addColumn<ReadoutStep>("step");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QStringList>("values");
        // Readouts beside controls: object name -> text.
        QTest::addColumn<QVariantMap>("controls");
        QTest::addColumn<ReadoutStep>("after");

        const ReadoutStep none = nullptr;
        // The new type's first row, named and written as the effects view
        // does, on the FX return.
        QTest::newRow("Hall Reverb") << &TestReadout::chooseHallReverb << "FX 1" << "Predelay" << QStringList { "0 ms" }
                                     << QVariantMap() << none;
        QTest::newRow("Large Room Reverb") << &TestReadout::chooseLargeRoomReverb << "FX 1" << "Predelay" << QStringList { "0 ms" }
                                           << QVariantMap() << none;
        QTest::newRow("Plate Reverb") << &TestReadout::choosePlateReverb << "FX 1" << "Predelay" << QStringList { "0 ms" }
                                      << QVariantMap() << none;
        QTest::newRow("Mono Delay") << &TestReadout::chooseMonoDelay << "FX 1" << "Delay Time" << QStringList { "250.0 ms" }
                                    << QVariantMap() << none;
        // A type without rows: its name.
        QTest::newRow("None") << &TestReadout::chooseNone << "FX 1" << "" << QStringList { "None" } << QVariantMap()
                              << none;
        // The bar shows the held band's gain and frequency; each control
        // beside the graph its own value.
        QTest::newRow("EQ graph held") << &TestReadout::holdEqGraph << "Ch 1" << "EQ\nBand 1 Frequency" << QStringList { "0.0 dB", "80.0 Hz" }
                                       << QVariantMap { { "band1_frequency", "80.0 Hz" }, { "band1_gain", "0.0 dB" } }
                                       << &TestReadout::releaseEqGraph;
    }
    void readout()
    {
        QFETCH(ReadoutStep, step);
        QFETCH(QString, channel);
        QFETCH(QString, parameter);
        QFETCH(QStringList, values);
        QFETCH(QVariantMap, controls);
        QFETCH(ReadoutStep, after);
        (this->*step)();
        if (QTest::currentTestFailed())
            return;
        const auto release = qScopeGuard([this, after] {
            if (after)
                (this->*after)();
        });
        QTRY_COMPARE_WITH_TIMEOUT(shownChannel(), channel, TestTimeout::bound());
        QTRY_COMPARE(shownParameter(), parameter);
        QTRY_COMPARE(shownValues(), values);
        for (auto it = controls.cbegin(); it != controls.cend(); ++it)
            QTRY_COMPARE(gui.textOf(QStringLiteral("sliderReadout"), gui.waitFor(it.key())), it.value().toString());
        gui.screenshot(QStringLiteral("readout-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    }

    void cleanupTestCase()
    {
        if (simulator)
            QVERIFY(releaseAndWaitClosed());
    }
};

STARTUP_TEST_MAIN(TestReadout)
#include "gui_readout.moc"
