// One mixer's selection state on offline model-11 and model-12 mixers: the
// start channels, the refusals, linked pairs, access limits, masters mode,
// the selection following a touched parameter and the snapshot-modified
// flag on QML edits, with the order of the change signals.

#include "AccessLimits.h"
#include "ChannelLinker.h"
#include "ChannelServices.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDevicePresenter.h"
#include "OrvDeviceReadoutViewModel.h"
#include "Parameter.h"
#include "TestHome.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using E = OrvEnums;
using Setter = ParameterEnums::SPECIAL_SETTER;

namespace {

// Puts the presenter's change signals into one list in arrival order, so a test can compare the
// order across different signals, which separate QSignalSpy objects would not show. It declares no
// signals or slots of its own, so it needs no Q_OBJECT. Signals emitted before it is constructed
// are not in the list.
class SignalLog : public QObject
{
public:
    explicit SignalLog(OrvDevicePresenter *presenter)
    {
        // Passing this as the context object ends the connections with the log, which the tests
        // keep as a local and so destroy before the presenter.
        connect(presenter, &OrvDevicePresenter::masterChannelChanged, this, [this] { names << "master"; });
        connect(presenter, &OrvDevicePresenter::selectedChannelChanged, this, [this] { names << "selected"; });
        connect(presenter, &OrvDevicePresenter::inputChannelChanged, this, [this] { names << "input"; });
        // The signal's flag is part of the logged name, so an expected plain "view" also asserts
        // that the flag was false.
        connect(presenter, &OrvDevicePresenter::channelViewChannelChanged, this,
                [this](bool fromController) { names << (fromController ? "view(true)" : "view"); });
    }
    QStringList names;
};

} // namespace

// Every test calls build() itself instead of leaving it to an init() slot, because startChannels()
// must set the access limits before the device exists.
class tst_OrvDevicePresenter : public QObject
{
    Q_OBJECT

    TestHome m_home;
    // Null until build() and again after cleanup(). The helpers below dereference it unchecked, so
    // they may be called only after build().
    std::unique_ptr<OrvDevice> m_device;

    OrvDevicePresenter *presenter() const { return m_device->presenter(); }
    OrvDeviceChannelModel *channels() const { return m_device->channelModel(); }
    // Looks the channel up with ALWAYS_LINKED_NO; the linked-pair test relies on this to pass a
    // right channel to the presenter after its pair has been linked.
    Channel *channel(E::OrvChannel kind, int instance) const
    {
        return channels()->getChannel(kind, instance, Channel::ALWAYS_LINKED_NO);
    }
    Channel *input(int i) const { return channel(E::ORVCHANNEL_INPUT, i); }
    // Replaces the device with a fresh one of the model in the current global row, so no selection
    // or link carries over from an earlier test.
    void build()
    {
        QFETCH_GLOBAL(int, model);
        m_device.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(model),
                                                                             QStringLiteral("Test")));
        QVERIFY(m_device && presenter());
    }

private slots:
    // These are global rows: Qt Test runs each test function once per model and multiplies them
    // with the function's own rows. startChannels(), with three rows, runs six times.
    void initTestCase_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("model 11") << 11;
        QTest::newRow("model 12") << 12;
    }
    void initTestCase()
    {
        // The lambda reads m_device at each call, so installing it once is enough for all later
        // devices. It returns null between tests, and also while the factory is still building a
        // device, since m_device is assigned only afterwards.
        ChannelServices::setCurrentDeviceProvider([this] { return m_device.get(); });
    }
    // Runs after every row, also after a failed or skipped one. The limits belong to a singleton
    // that outlives the device; left on, they would change the start channels of the next row.
    void cleanup()
    {
        AccessLimits::singleton()->turnAllOff();
        m_device.reset();
    }

    void startChannels_data()
    {
        QTest::addColumn<QString>("limits");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::newRow("no limits") << "" << int(E::ORVCHANNEL_MAINOUT) << 0;
        QTest::newRow("LR limited") << "LR" << int(E::ORVCHANNEL_AUX) << 0;
        // With no permitted master left, the start falls back to the main out even though it is
        // limited itself. With only LR limited, it is the first aux.
        QTest::newRow("every master limited") << "all" << int(E::ORVCHANNEL_MAINOUT) << 0;
    }
    // The limits are set before build(), because this checks the choice made for a new presenter.
    // limitingTheMasterMovesIt() covers limits that arrive later.
    void startChannels()
    {
        QFETCH(QString, limits);
        QFETCH(int, kind);
        QFETCH(int, instance);
        if (limits == QLatin1String("LR"))
            AccessLimits::singleton()->lr()->setEnabled(true);
        else if (limits == QLatin1String("all"))
            AccessLimits::singleton()->turnAllOn();
        build();
        Channel *expected = channel(E::OrvChannel(kind), instance);
        QCOMPARE(presenter()->getMasterChannel(), expected);
        QCOMPARE(presenter()->getSelectedChannel(), expected);
        // The previous master starts equal to the master and not as null.
        QCOMPARE(presenter()->getPreviousMasterChannel(), expected);
        // The input channel starts at input 0 in every row, even with all limits on.
        QCOMPARE(presenter()->getInputChannel(), input(0));
        QCOMPARE(presenter()->property("channelViewChannel").value<Channel *>(), expected);
        QCOMPARE(presenter()->property("controllerPresenter").value<QObject *>(), static_cast<QObject *>(nullptr));
        QCOMPARE(presenter()->getChannelLayout()->parent(), static_cast<QObject *>(channels()));
    }

    void refusedChannelsChangeNothing()
    {
        build();
        // Set before the log is created, so that signals caused by the limit itself are not
        // counted.
        AccessLimits::singleton()->aux(1)->setEnabled(true);
        SignalLog log(presenter());
        // Each of these is offered both as master and as selection, and neither setter may emit
        // anything or move the master from the main out.
        QList<Channel *> refused { nullptr, channel(E::ORVCHANNEL_MATRIX, 0), channel(E::ORVCHANNEL_AUX, 1) };
        for (E::OrvChannel kind : channels()->nonChannelTypes())
            refused << channel(kind, 0);
        for (Channel *c : refused) {
            presenter()->setMasterChannel(c);
            presenter()->setSelectedChannel(c);
        }
        presenter()->setInputChannel(nullptr);
        // Setting the channel that is already master is silent as well.
        presenter()->setMasterChannel(presenter()->getMasterChannel());
        QVERIFY(log.names.isEmpty());
        QCOMPARE(presenter()->getMasterChannel(), channels()->mainout());
        // The input channel takes no access test.
        presenter()->setInputChannel(channel(E::ORVCHANNEL_AUX, 1));
        QCOMPARE(log.names, (QStringList { "input", "view" }));
    }

    void selectionSignals()
    {
        build();
        SignalLog log(presenter());
        // The selection starts on the main out, which is the master. Moving it to an input leaves
        // the master alone, so no "master" is logged.
        presenter()->setSelectedChannel(input(4));
        QCOMPARE(log.names, (QStringList { "selected", "view" }));
        QCOMPARE(m_device->readoutViewModel()->property("currentChannel").value<Channel *>(), input(4));
        log.names.clear();
        // The selection follows the master only when it was the master.
        presenter()->setMasterChannel(channel(E::ORVCHANNEL_AUX, 2));
        QCOMPARE(log.names, QStringList { "master" });
        QCOMPARE(presenter()->getSelectedChannel(), input(4));
        presenter()->setSelectedChannel(channel(E::ORVCHANNEL_AUX, 2));
        log.names.clear();
        // Selection and master are both aux 2 here, so the move to aux 3 takes the selection
        // along. The master signal comes first, then selection and view, and aux 2 becomes the
        // previous master.
        presenter()->setMasterChannel(channel(E::ORVCHANNEL_AUX, 3));
        QCOMPARE(log.names, (QStringList { "master", "selected", "view" }));
        QCOMPARE(presenter()->getSelectedChannel(), channel(E::ORVCHANNEL_AUX, 3));
        QCOMPARE(presenter()->getPreviousMasterChannel(), channel(E::ORVCHANNEL_AUX, 2));
    }

    void linkedPairsAreHeldByTheirLeftChannel()
    {
        build();
        ChannelLinker *linker = m_device->channelLinker();
        // Linking is asked for through the right channel. Instances pair as 0 with 1 and 2 with 3,
        // and the even one is the left channel that the presenter holds.
        linker->linkChannel(input(1));
        presenter()->setSelectedChannel(input(1));
        QCOMPARE(presenter()->getSelectedChannel(), input(0));
        presenter()->setInputChannel(input(1));
        QCOMPARE(presenter()->getInputChannel(), input(0));

        // Linking while the right channel is held moves every field left.
        presenter()->setSelectedChannel(input(3));
        presenter()->setInputChannel(input(3));
        presenter()->setMasterChannel(channel(E::ORVCHANNEL_AUX, 1));
        linker->linkChannel(input(3));
        QCOMPARE(presenter()->getSelectedChannel(), input(2));
        QCOMPARE(presenter()->getInputChannel(), input(2));
        linker->linkChannel(channel(E::ORVCHANNEL_AUX, 1));
        QCOMPARE(presenter()->getMasterChannel(), channel(E::ORVCHANNEL_AUX, 0));
        // The master's partner passes the sameness test and maps to the master.
        SignalLog log(presenter());
        presenter()->setMasterChannel(channel(E::ORVCHANNEL_AUX, 1));
        QCOMPARE(presenter()->getMasterChannel(), channel(E::ORVCHANNEL_AUX, 0));

        // Unlinking leaves everything where it is.
        linker->unlinkChannel(input(2));
        QCOMPARE(presenter()->getSelectedChannel(), input(2));
    }

    void limitingTheMasterMovesIt_data()
    {
        QTest::addColumn<bool>("masterSelected");
        QTest::newRow("master selected") << true;
        QTest::newRow("input selected") << false;
    }
    void limitingTheMasterMovesIt()
    {
        QFETCH(bool, masterSelected);
        build();
        // The selection still equals the master here, so it goes to aux 2 too. The second row then
        // moves it away to input 6.
        presenter()->setMasterChannel(channel(E::ORVCHANNEL_AUX, 2));
        if (!masterSelected)
            presenter()->setSelectedChannel(input(6));
        // The limit acts on the live presenter: the master leaves aux 2 for the main out, and the
        // selection goes with it only if it was on the master.
        AccessLimits::singleton()->aux(2)->setEnabled(true);
        QCOMPARE(presenter()->getMasterChannel(), channels()->mainout());
        QCOMPARE(presenter()->getSelectedChannel(), masterSelected ? channels()->mainout() : input(6));

        // A limited selection stays where it is.
        presenter()->setSelectedChannel(channel(E::ORVCHANNEL_AUX, 4));
        // Aux 4 was permitted when it was selected and is not the master. The limit does not evict
        // it, although a new attempt to select it would be refused.
        AccessLimits::singleton()->aux(4)->setEnabled(true);
        QCOMPARE(presenter()->getSelectedChannel(), channel(E::ORVCHANNEL_AUX, 4));
    }

    void mastersModeSelectionSetsTheMaster()
    {
        build();
        // Takes the selection off the master first, so that its later change comes from the
        // selecting call and not from following the master.
        presenter()->setSelectedChannel(input(2));
        presenter()->getChannelLayout()->setIsMastersMode(true);
        SignalLog log(presenter());
        presenter()->setSelectedChannel(channel(E::ORVCHANNEL_AUX, 1));
        QCOMPARE(presenter()->getMasterChannel(), channel(E::ORVCHANNEL_AUX, 1));
        QCOMPARE(presenter()->getSelectedChannel(), channel(E::ORVCHANNEL_AUX, 1));
        QCOMPARE(log.names, (QStringList { "master", "selected", "view" }));
    }

    void touchedParameterMovesTheSelection_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("moves");
        QTest::newRow("fader") << "fader" << true;
        QTest::newRow("EQ frequency") << "eqFrequency" << true;
        QTest::newRow("EQ gain") << "eqGain" << false;
        QTest::newRow("routing") << "routing" << false;
        QTest::newRow("assignment") << "assign" << false;
        QTest::newRow("preamp gain") << "preamp" << false;
        QTest::newRow("effects send level") << "fxsend" << true;
    }
    // The selection starts on the main out, so in the rows that expect no move it must simply not
    // be on input 4 afterwards.
    void touchedParameterMovesTheSelection()
    {
        QFETCH(QString, control);
        QFETCH(bool, moves);
        build();
        Channel *in = input(4);
        Parameter *p = nullptr;
        if (control == QLatin1String("fader"))
            p = in->faderParameter();
        else if (control == QLatin1String("eqFrequency"))
            p = in->eqFrequencyParameter(1);
        else if (control == QLatin1String("eqGain"))
            p = in->eqGainParameter(1);
        else if (control == QLatin1String("routing"))
            p = in->inputRoutingASourceParameter();
        else if (control == QLatin1String("assign"))
            p = in->vcaAssignParameter(0);
        else if (control == QLatin1String("preamp"))
            p = in->preAmpGainParameter();
        else
            p = in->fxsendFaderParameter(0);
        // A null getter result means this model has no such control; the row is then skipped
        // instead of failing.
        if (!p)
            QSKIP("the model lacks the control");
        presenter()->setSelectedChannelFromParameter(p);
        QCOMPARE(presenter()->getSelectedChannel() == in, moves);

        // Outside the mixer view nothing moves.
        presenter()->setSelectedChannel(input(0));
        // The same fader moves the selection in the "fader" row, so here only the view setting can
        // be what holds it on input 0.
        presenter()->setViewIsMixerView(false);
        presenter()->setSelectedChannelFromParameter(in->faderParameter());
        QCOMPARE(presenter()->getSelectedChannel(), input(0));
    }

    void qmlEditsMarkTheSnapshot_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("selects");
        QTest::newRow("channel name") << "name" << true << true;
        QTest::newRow("channel fader") << "fader" << true << true;
        QTest::newRow("global setting") << "global" << false << false;
        QTest::newRow("fader set by the mixer") << "device" << false << false;
    }
    // An edit of a channel made from the user interface must set the flag and select that channel.
    // A global setting, or a value arriving from the mixer, must do neither.
    void qmlEditsMarkTheSnapshot()
    {
        QFETCH(QString, edit);
        QFETCH(bool, dirty);
        QFETCH(bool, selects);
        build();
        Parameter *flag = m_device->parameterModel()->snapshotDirty();
        QVERIFY(flag);
        QCOMPARE(flag->getValue().toBool(), false);
        // Counts how often the flag is offered for sending: one edit must give exactly one send,
        // and the other rows none.
        QSignalSpy sent(flag, &Parameter::valueReadyToBeSent);
        Channel *in = input(7);
        if (edit == QLatin1String("name")) {
            QVERIFY(in->giveName(QStringLiteral("Vox")));
        } else if (edit == QLatin1String("fader")) {
            in->faderParameter()->setValueFromQml(in->faderParameter()->getMax());
        } else if (edit == QLatin1String("global")) {
            Parameter *global = m_device->parameterModel()->soloLocation();
            QVERIFY(global);
            // Writes a value that always differs from the present one: 0 becomes 1 and anything
            // else becomes 0. The clean flag therefore cannot be explained by an unchanged value.
            global->setValueFromQml(global->getValue().toInt() == 0 ? 1 : 0);
        } else {
            // Writes the same maximum as the "fader" row, so the setter is the only difference
            // between the two.
            in->faderParameter()->setValue(in->faderParameter()->getMax(), Setter::SETTER_DEVICE);
        }
        QCOMPARE(flag->getValue().toBool(), dirty);
        QCOMPARE(sent.count(), dirty ? 1 : 0);
        QCOMPARE(presenter()->getSelectedChannel() == in, selects);
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the generated moc code has to be
// included after it.
QTEST_MAIN(tst_OrvDevicePresenter)
#include "tst_orvdevicepresenter.moc"
