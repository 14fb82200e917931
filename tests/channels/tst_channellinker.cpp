// Stereo linking on offline model-11 and model-12 mixers: which side's values
// win, the pan resets, that only the link parameter is sent, and how each
// setter's link, use-LR and send-source changes are mirrored.

#include "AccessLimits.h"
#include "ChannelLinker.h"
#include "ChannelServices.h"
#include "ChannelTestKit.h"
#include "MixerNameParameter.h"
#include "TestHome.h"

#include <QSignalSpy>

using namespace ChannelTestKit;
using E = OrvEnums;
using Setter = ParameterEnums::SPECIAL_SETTER;

// Drives a ChannelLinker on an offline device and compares the parameter values of both sides of a
// pair afterwards. Each test first moves the values it watches apart, then attaches a SentLog or
// signal spy where it needs one, and only then links, unlinks or switches a parameter, so the
// preparation is not counted. init() gives every data row a device of its own and cleanup() drops
// it, so links and values do not carry over between rows. The global "model" column repeats all
// tests for both mixers.
Q_DECLARE_METATYPE(ParameterEnums::SPECIAL_SETTER)

namespace {

// The parameters that asked to be sent, in order.
class SentLog : public QObject
{
public:
    // Recording starts with construction, so create the log after the setup writes and before the
    // action under test. The connections use the log as context object and end with it.
    explicit SentLog(OrvDeviceParameterModel *model)
    {
        // The two lists share one type and can go through a single loop; the string parameters
        // come from a list of their own and are connected separately below.
        for (const QList<Parameter *> &list : { model->globalParameterList(), model->snapshotParameterList() }) {
            for (const Parameter *p : list)
                connect(p, &Parameter::valueReadyToBeSent, this, [this, p] { sent << p; });
        }
        for (const Parameter *p : model->snapshotStringParameterList())
            connect(p, &Parameter::valueReadyToBeSent, this, [this, p] { sent << p; });
    }
    // Kept as a list rather than a set, so a parameter that is sent twice shows up twice and fails
    // the exact comparisons in the tests.
    QList<const Parameter *> sent;
};

// Writes as the user would. QVERIFY in a helper returns from the helper only: a null parameter
// marks the test as failed, but the calling test keeps running.
void setLocal(Parameter *p, const QVariant &value)
{
    QVERIFY(p);
    p->setLocalValue(value, Setter::SETTER_USER);
}

// A value other than the default, inside the range.
QVariant offDefault(Parameter *p)
{
    // With a range of 0 to 1, a default of 0.5 or 0 gives 1 and a default of 1 gives 0. The result
    // differs from the default as long as minimum and maximum differ.
    return p->getDefaultValue() == p->getMax() ? p->getMin() : p->getMax();
}

} // namespace

class tst_ChannelLinker : public QObject
{
    Q_OBJECT

    TestHome m_home;
    // Owns the mixer of the current data row. Channel and Parameter pointers taken from it are
    // good for one test function run only. Declared after m_home, so it is destroyed before it.
    DevicePtr m_device;

    OrvDeviceChannelModel *channels() const { return m_device->channelModel(); }
    ChannelLinker *linker() const { return m_device->channelLinker(); }
    Channel *channel(E::OrvChannel kind, int instance) const
    {
        return channels()->getChannel(kind, instance, Channel::ALWAYS_LINKED_NO);
    }
    Channel *input(int i) const { return channel(E::ORVCHANNEL_INPUT, i); }

private slots:
    void initTestCase_data()
    {
        // Columns added here are global: Qt Test runs each test function, with all its own rows,
        // once per row of this table, and init() reads the value with QFETCH_GLOBAL.
        QTest::addColumn<int>("model");
        QTest::newRow("model 11") << 11;
        QTest::newRow("model 12") << 12;
    }
    void initTestCase()
    {
        // The lambda looks at m_device at the time of each call, so it follows the device as
        // init() replaces it. Between cleanup() and the next init() it answers null.
        ChannelServices::setCurrentDeviceProvider([this] { return m_device.get(); });
    }
    void init()
    {
        QFETCH_GLOBAL(int, model);
        m_device = deviceFor(model);
        QVERIFY(m_device && linker());
    }
    void cleanup() { m_device.reset(); }

    void linkingTheRightChannelCopiesRightToLeft()
    {
        // Pairs start at an even instance: 2 is the left channel and 3 its right partner.
        Channel *left = input(2);
        Channel *right = input(3);
        // Only the right side is moved. Left stays where the new device put it, so the equal
        // values at the end have to come from the copy.
        setLocal(right->faderParameter(), offDefault(right->faderParameter()));
        setLocal(right->auxsendFaderParameter(0), offDefault(right->auxsendFaderParameter(0)));
        setLocal(right->vcaAssignParameter(1), true);
        reportName(right, QStringLiteral("Keys R"));
        // Both main pans and one send pan on each side are moved, so copying right to left would
        // not be enough: the test passes only if the pans of both channels go back to their
        // defaults.
        setLocal(left->panOrBalParameter(), offDefault(left->panOrBalParameter()));
        setLocal(right->panOrBalParameter(), offDefault(right->panOrBalParameter()));
        setLocal(left->auxsendPanOrBalParameter(0), offDefault(left->auxsendPanOrBalParameter(0)));
        setLocal(right->auxsendPanOrBalParameter(1), offDefault(right->auxsendPanOrBalParameter(1)));

        SentLog log(m_device->parameterModel());
        QSignalSpy links(linker(), &ChannelLinker::linkDidChange);
        linker()->linkChannel(right);

        // The left channel's link, fader, sends, assignment and name change as well, but none of
        // them may ask to be sent. Comparing the whole list also catches a second send of the link
        // parameter.
        QCOMPARE(log.sent, QList<const Parameter *> { right->linkParameter() });
        QCOMPARE(links.count(), 1);
        QVERIFY(left->isLinked() && right->isLinked());
        QCOMPARE(left->linkParameter()->getValue().toBool(), true);
        QCOMPARE(left->faderParameter()->getValue(), right->faderParameter()->getValue());
        QCOMPARE(left->auxsendFaderParameter(0)->getValue(), right->auxsendFaderParameter(0)->getValue());
        QCOMPARE(left->vcaAssignParameter(1)->getValue().toBool(), true);
        QCOMPARE(left->nameParameter()->getValue().toString(), QStringLiteral("Keys R"));
        for (Channel *c : { left, right }) {
            QCOMPARE(c->panOrBalParameter()->getValue(), c->panOrBalParameter()->getDefaultValue());
            for (Parameter *pan : c->auxSendPanOrBalParameters())
                QCOMPARE(pan->getValue(), pan->getDefaultValue());
        }
    }

    // The right fader is off its default while the left one is not, so a copy in either direction
    // would show. The pans of the left channel are still reset.
    void linkingTheLeftChannelCopiesNothing()
    {
        Channel *left = input(4);
        Channel *right = input(5);
        setLocal(right->faderParameter(), offDefault(right->faderParameter()));
        setLocal(left->panOrBalParameter(), offDefault(left->panOrBalParameter()));
        setLocal(left->auxsendPanOrBalParameter(0), offDefault(left->auxsendPanOrBalParameter(0)));
        const QVariant leftFader = left->faderParameter()->getValue();

        SentLog log(m_device->parameterModel());
        linker()->linkChannel(left);
        QCOMPARE(log.sent, QList<const Parameter *> { left->linkParameter() });
        QVERIFY(right->isLinked());
        QCOMPARE(left->faderParameter()->getValue(), leftFader);
        // Together with the unchanged left fader this rules out a copy from left to right, which
        // would have made the two equal.
        QVERIFY(right->faderParameter()->getValue() != leftFader);
        QCOMPARE(left->panOrBalParameter()->getValue(), left->panOrBalParameter()->getDefaultValue());
        QCOMPARE(left->auxsendPanOrBalParameter(0)->getValue(), left->auxsendPanOrBalParameter(0)->getDefaultValue());
        // The pair counts as linked although the right channel's own link parameter stays false,
        // so isLinked() on the right channel cannot be replaced by reading that parameter.
        QCOMPARE(right->linkParameter()->getValue().toBool(), false);
    }

    void unlinkingCopiesLeftToRight_data()
    {
        QTest::addColumn<bool>("throughRight");
        QTest::newRow("through the left channel") << false;
        QTest::newRow("through the right channel") << true;
    }
    void unlinkingCopiesLeftToRight()
    {
        QFETCH(bool, throughRight);
        Channel *left = input(0);
        Channel *right = input(1);
        // Linking through the right channel sets the link parameter on both sides, so the later
        // check that the right one is false has something to clear. It comes before the writes
        // below because linking itself copies values and resets pans.
        linker()->linkChannel(right);
        setLocal(left->faderParameter(), offDefault(left->faderParameter()));
        setLocal(left->panOrBalParameter(), offDefault(left->panOrBalParameter()));
        setLocal(right->auxsendPanOrBalParameter(0), offDefault(right->auxsendPanOrBalParameter(0)));

        SentLog log(m_device->parameterModel());
        QSignalSpy links(linker(), &ChannelLinker::linkDidChange);
        linker()->unlinkChannel(throughRight ? right : left);
        // The same in both rows: even when the request names the right channel, it is the left
        // link parameter that goes out. The right one is cleared without being sent.
        QCOMPARE(log.sent, QList<const Parameter *> { left->linkParameter() });
        QCOMPARE(links.count(), 1);
        QVERIFY(!left->isLinked() && !right->isLinked());
        QCOMPARE(right->linkParameter()->getValue().toBool(), false);
        QCOMPARE(right->faderParameter()->getValue(), left->faderParameter()->getValue());
        for (Channel *c : { left, right }) {
            QCOMPARE(c->panOrBalParameter()->getValue(), c->panOrBalParameter()->getDefaultValue());
            for (Parameter *pan : c->auxSendPanOrBalParameters())
                QCOMPARE(pan->getValue(), pan->getDefaultValue());
        }
    }

    void requestsThatDoNothing()
    {
        SentLog log(m_device->parameterModel());
        QSignalSpy links(linker(), &ChannelLinker::linkDidChange);
        // Has to come before the pair 6 and 7 is linked below, otherwise it would be a real
        // unlink.
        linker()->unlinkChannel(input(6));                       // not linked
        linker()->linkChannel(channels()->mainout());            // not linkable
        linker()->linkChannel(nullptr);
        // The one request of the five that takes effect. It links the whole pair, so the following
        // request through channel 6 finds it linked already and the totals stay at 1.
        linker()->linkChannel(input(7));
        linker()->linkChannel(input(6));                         // linked already
        QCOMPARE(log.sent.size(), 1);
        QCOMPARE(links.count(), 1);
    }

    void linkingTheRightAuxCopiesTheSends()
    {
        Channel *auxLeft = channel(E::ORVCHANNEL_AUX, 0);
        Channel *auxRight = channel(E::ORVCHANNEL_AUX, 1);
        Channel *in = input(8);
        Channel *other = input(9);
        // The index of a send is the instance of its aux: send 1 feeds auxRight and send 0 feeds
        // auxLeft. Fader and mute are changed on different inputs, so copying the sends of a
        // single input would not pass.
        setLocal(in->auxsendFaderParameter(1), offDefault(in->auxsendFaderParameter(1)));
        setLocal(other->auxsendMuteParameter(1), true);
        setLocal(in->auxsendPanOrBalParameter(0), offDefault(in->auxsendPanOrBalParameter(0)));
        setLocal(auxRight->faderParameter(), offDefault(auxRight->faderParameter()));

        SentLog log(m_device->parameterModel());
        linker()->linkChannel(auxRight);
        // Sends on several inputs change with this link, yet the aux's link parameter is the only
        // one sent.
        QCOMPARE(log.sent, QList<const Parameter *> { auxRight->linkParameter() });
        QCOMPARE(in->auxsendFaderParameter(0)->getValue(), in->auxsendFaderParameter(1)->getValue());
        QCOMPARE(other->auxsendMuteParameter(0)->getValue().toBool(), true);
        QCOMPARE(in->auxsendPanOrBalParameter(0)->getValue(), in->auxsendPanOrBalParameter(0)->getDefaultValue());
        QCOMPARE(auxLeft->faderParameter()->getValue(), auxRight->faderParameter()->getValue());
    }

    // Who switched the link decides what is mirrored: the mixer's state while
    // it is read and a recalled snapshot are only announced.
    void linkParameterBySetter_data()
    {
        // "announced" is the expected number of linkDidChange signals and "copied" tells whether
        // the left fader takes over the right one. Of these rows only a change by the mixer after
        // syncing copies; a user write straight to the parameter is announced, but the copying
        // belongs to linkChannel().
        QTest::addColumn<Setter>("setter");
        QTest::addColumn<bool>("syncing");
        QTest::addColumn<int>("announced");
        QTest::addColumn<bool>("copied");
        QTest::newRow("mixer while syncing") << Setter::SETTER_DEVICE << true << 1 << false;
        QTest::newRow("mixer after syncing") << Setter::SETTER_DEVICE << false << 1 << true;
        QTest::newRow("recall") << Setter::SETTER_RECALL << false << 1 << false;
        QTest::newRow("user") << Setter::SETTER_USER << false << 1 << false;
        QTest::newRow("linker") << Setter::SETTER_LINKER << false << 0 << false;
        QTest::newRow("effects sync") << Setter::SETTER_FX_SYNC << false << 0 << false;
    }
    void linkParameterBySetter()
    {
        QFETCH(Setter, setter);
        QFETCH(bool, syncing);
        QFETCH(int, announced);
        QFETCH(bool, copied);
        Channel *left = input(10);
        Channel *right = input(11);
        setLocal(right->faderParameter(), offDefault(right->faderParameter()));
        const QVariant leftFader = left->faderParameter()->getValue();
        // Set before the link changes, because the same setter copies or not depending on this
        // state.
        m_device->syncingDidChange(syncing);

        SentLog log(m_device->parameterModel());
        QSignalSpy links(linker(), &ChannelLinker::linkDidChange);
        QSignalSpy linked(left, &Channel::isLinkedChanged);
        // Written straight to the parameter instead of through linkChannel(), so the setter and
        // the syncing state are all that differ between rows.
        right->linkParameter()->setLocalValue(true, setter);
        QCOMPARE(links.count(), announced);
        // The left channel reports the change although the right one's parameter was written. How
        // often it does so is left open; only whether it does is checked.
        QCOMPARE(linked.count() > 0, announced > 0);
        QCOMPARE(left->faderParameter()->getValue() != leftFader, copied);
        QVERIFY(log.sent.isEmpty());
    }

    void useLrPanAndMuteOff_data()
    {
        // "copied" tells whether turning the switch off hands the main value to the send. Pan and
        // mute part ways on a mixer change after syncing: the mute is copied, the pan is not.
        QTest::addColumn<QString>("which");
        QTest::addColumn<Setter>("setter");
        QTest::addColumn<bool>("syncing");
        QTest::addColumn<bool>("copied");
        QTest::newRow("pan, mixer while syncing") << "pan" << Setter::SETTER_DEVICE << true << true;
        QTest::newRow("pan, mixer after syncing") << "pan" << Setter::SETTER_DEVICE << false << false;
        QTest::newRow("pan, user") << "pan" << Setter::SETTER_USER << false << true;
        QTest::newRow("pan, recall") << "pan" << Setter::SETTER_RECALL << false << false;
        QTest::newRow("mute, mixer while syncing") << "mute" << Setter::SETTER_DEVICE << true << true;
        QTest::newRow("mute, mixer after syncing") << "mute" << Setter::SETTER_DEVICE << false << true;
        QTest::newRow("mute, recall") << "mute" << Setter::SETTER_RECALL << false << false;
        QTest::newRow("mute, linker") << "mute" << Setter::SETTER_LINKER << false << false;
    }
    void useLrPanAndMuteOff()
    {
        QFETCH(QString, which);
        QFETCH(Setter, setter);
        QFETCH(bool, syncing);
        QFETCH(bool, copied);
        const bool pan = which == QLatin1String("pan");
        Channel *aux = channel(E::ORVCHANNEL_AUX, 2);
        Parameter *use = pan ? aux->useLrPanParameter() : aux->useLrMuteParameter();
        QVERIFY(use);
        // Turned on first so that the write of false below is a real change. The linker setter is
        // used because it mirrors nothing, as the "mute, linker" row shows for mutes.
        use->setLocalValue(true, Setter::SETTER_LINKER);
        Channel *in = input(12);
        Parameter *main = pan ? in->panOrBalParameter() : in->muteParameter();
        Parameter *send = pan ? in->sendPanOrBalParameterForMasterChannel(aux) : in->sendMuteParameterForMasterChannel(aux);
        QVERIFY(main && send);
        setLocal(main, offDefault(main));
        // Written after main, so the send holds main's default while main itself is off it. If the
        // two are equal at the end, the value was copied.
        setLocal(send, main->getDefaultValue());
        m_device->syncingDidChange(syncing);

        use->setLocalValue(false, setter);
        QCOMPARE(send->getValue() == main->getValue(), copied);
    }

    void sendSourceLeavingPostFaderCopiesMutes_data()
    {
        // Source values as the row names give them: 0 is post-fader, 1 pre-fader and 2 pre-DSP.
        // Going from 0 to 1 copies the main mutes to the sends, going from 1 to 2 leaves them
        // alone.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("copied");
        QTest::newRow("post-fader to pre-fader") << 0 << 1 << true;
        QTest::newRow("pre-fader to pre-DSP") << 1 << 2 << false;
    }
    void sendSourceLeavingPostFaderCopiesMutes()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, copied);
        Channel *aux = channel(E::ORVCHANNEL_AUX, 3);
        Parameter *source = aux->sendSourceParameter();
        QVERIFY(source);
        // Visits the other value first, so the write of "from" is a change whatever the source
        // held before: 1 then 0, or 0 then 1. The second case leaves post-fader itself, which is
        // why the mutes are set only afterwards.
        source->setLocalValue(from == 0 ? 1 : 0, Setter::SETTER_LINKER);
        source->setLocalValue(from, Setter::SETTER_LINKER);
        Channel *in = input(13);
        setLocal(in->muteParameter(), true);
        setLocal(in->sendMuteParameterForMasterChannel(aux), false);
        // A recall does not hold back the copy here, unlike for the use-LR switches above.
        source->setLocalValue(to, Setter::SETTER_RECALL);
        // The main mute is on and the send mute was off, so the send reads true exactly when it
        // was copied.
        QCOMPARE(in->sendMuteParameterForMasterChannel(aux)->getValue().toBool(), copied);
    }

    void unlinkSpecialCopiesTheSendsOfTheLeftAux()
    {
        Channel *auxLeft = channel(E::ORVCHANNEL_AUX, 4);
        Channel *auxRight = channel(E::ORVCHANNEL_AUX, 5);
        linker()->linkChannel(auxLeft);
        Channel *in = input(14);
        setLocal(in->auxsendFaderParameter(4), offDefault(in->auxsendFaderParameter(4)));
        // Called with the right aux, yet the copy still runs from left to right: send 5 takes the
        // value of send 4.
        linker()->unlinkChannelSpecial(auxRight);
        QCOMPARE(in->auxsendFaderParameter(5)->getValue(), in->auxsendFaderParameter(4)->getValue());
    }
};

// The class with Q_OBJECT lives in this .cpp file, so the generated moc code has to be included
// after it.
QTEST_MAIN(tst_ChannelLinker)
#include "tst_channellinker.moc"
