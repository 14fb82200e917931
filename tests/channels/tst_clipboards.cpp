// Copy and paste of a channel and of a mix on offline model-11 and model-12
// mixers: the keys, processing only and everything, the fader of the mix on
// view, and which clipboard survives a change of current mixer.

#include "ChannelClipboard.h"
#include "ChannelServices.h"
#include "ChannelTestKit.h"
#include "MixClipboard.h"
#include "OrvDevicePresenter.h"
#include "TestHome.h"

#include <QSignalSpy>

using namespace ChannelTestKit;
using E = OrvEnums;
using Setter = ParameterEnums::SPECIAL_SETTER;

namespace {

// Gives a value that differs from the default, provided the range holds more than one: the top of
// the range, or the bottom when the default already is the top. With a range of 0 to 1, default 0
// gives 1 and default 1 gives 0. The tests write it to a source, so that an equal value on an
// untouched target must come from the paste.
QVariant offDefault(Parameter *p)
{
    return p->getDefaultValue() == p->getMax() ? p->getMin() : p->getMax();
}

// Stands in for the preset data: records which side's data was used.
struct FakeProcessing {
    // One entry per callback, in call order. A paste entry carries the picture folder after the
    // colon, so "pasteInput:" stands for a paste with an empty folder.
    QStringList calls;
    // The callbacks hold a pointer to this object, so it has to outlive each clipboard call made
    // while they are installed. Both copy callbacks also insert a marker key, which then shows up
    // among the keys of the clipboard's data.
    ChannelClipboard::ProcessingTransfer transfer()
    {
        ChannelClipboard::ProcessingTransfer t;
        t.copyInput = [this](Channel *, ChannelClipboard::Data &data) { calls << "copyInput"; data.insert("eqEnable", true); };
        t.copyOutput = [this](Channel *, ChannelClipboard::Data &data) { calls << "copyOutput"; data.insert("geqEnable", true); };
        t.pasteInput = [this](Channel *, ChannelClipboard::Data &, const QString &folder) { calls << "pasteInput:" + folder; };
        t.pasteOutput = [this](Channel *, ChannelClipboard::Data &, const QString &folder) { calls << "pasteOutput:" + folder; };
        return t;
    }
};

} // namespace

// Qt Test runs the whole set of tests for each row of initTestCase_data, and init gives every test
// a new mixer of that model. The fake processing and the two hooks set in initTestCase outlive a
// single test and point back into this object.
class tst_Clipboards : public QObject
{
    Q_OBJECT

    TestHome m_home;
    DevicePtr m_device;
    FakeProcessing m_processing;

    OrvDeviceChannelModel *channels() const { return m_device->channelModel(); }
    // Instances count from 0, while the clipboard keys count from 1: input(2) is the strip behind
    // "1.3.sendFader" in mixCopyKeys.
    Channel *channel(E::OrvChannel kind, int instance) const
    {
        return channels()->getChannel(kind, instance, Channel::ALWAYS_LINKED_NO);
    }
    Channel *input(int i) const { return channel(E::ORVCHANNEL_INPUT, i); }

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("model 11") << 11;
        QTest::newRow("model 12") << 12;
    }
    void initTestCase()
    {
        // Reads m_device at each call. A pointer captured here would go stale, as init replaces
        // the mixer before each test; it also means that swapping the member is enough to change
        // the current mixer.
        ChannelServices::setCurrentDeviceProvider([this] { return m_device.get(); });
        ChannelClipboard::setProcessingTransfer(m_processing.transfer());
    }
    void init()
    {
        QFETCH_GLOBAL(int, model);
        m_device = deviceFor(model);
        // The fake lives as long as the test object and the tests compare the whole list, so
        // entries of the previous test have to go first.
        m_processing.calls.clear();
    }
    void cleanup() { m_device.reset(); }

    void copyWritesTheStripKeys()
    {
        ChannelClipboard clipboard;
        Channel *source = input(3);
        // Index 1 is the second subgroup, read back below under "ica_subgroup_2".
        source->subGroupAssignParameter(1)->setLocalValue(true, Setter::SETTER_USER);
        QSignalSpy empty(&clipboard, &ChannelClipboard::isEmptyChanged);
        QVERIFY(clipboard.copyFromChannel(source));
        QCOMPARE(empty.count(), 1);
        QVERIFY(!clipboard.isEmpty());
        QVERIFY(!clipboard.isClipboardDataForMasterChannel());
        QCOMPARE(m_processing.calls, QStringList { "copyInput" });

        const ChannelClipboard::Data data = clipboard.data();
        // The marker "eqEnable" comes from FakeProcessing; the clipboard itself writes the other
        // keys.
        QStringList expected { "eqEnable", "cs_faderLevel", "cs_isHardMuted", "cs_panOrBalValue", "ica_mainout" };
        // Assign keys are numbered from 1 to the number of channels of that kind, so the expected
        // list is built from the counts of the mixer under test and fits both models.
        const struct { E::OrvChannel kind; const char *key; } groups[] = {
            { E::ORVCHANNEL_SUBGROUP, "ica_subgroup_" }, { E::ORVCHANNEL_VCA, "ica_vca_" },
            { E::ORVCHANNEL_MUTEGROUP, "ica_mutegroup_" }, { E::ORVCHANNEL_VIEWGROUP, "ica_viewgroup_" } };
        for (const auto &group : groups) {
            for (int n = 1; n <= channels()->numberOfChannelsForType(group.kind); ++n)
                expected << QLatin1String(group.key) + QString::number(n);
        }
        for (int n = 1; n <= channels()->numberOfInputRoutingSends(); ++n)
            expected << QStringLiteral("aux_%1_send").arg(n);
        // The data returns its keys in ascending order, while the list was built group by group.
        // The order is that of text, not of numbers: "aux_10_send" would come before "aux_2_send".
        std::sort(expected.begin(), expected.end());
        QCOMPARE(data.keys(), expected);
        QCOMPARE(data.value("ica_subgroup_2").toBool(), true);
        QCOMPARE(data.value("cs_faderLevel"), source->faderParameter()->getValue());
    }

    void copyOfAMasterTakesTheOutputProcessing()
    {
        ChannelClipboard clipboard;
        QVERIFY(clipboard.copyFromChannel(channel(E::ORVCHANNEL_AUX, 0)));
        QVERIFY(clipboard.isClipboardDataForMasterChannel());
        QCOMPARE(m_processing.calls, QStringList { "copyOutput" });
        // An implication: a pan key in the data requires a pan parameter on the aux. Without the
        // key the check passes either way.
        QVERIFY(!clipboard.data().contains("cs_panOrBalValue") || channel(E::ORVCHANNEL_AUX, 0)->panOrBalParameter());
    }

    // Processing goes by the source's kind, not the target's; the image
    // folder is always empty.
    void pasteProcessingFollowsTheSource()
    {
        ChannelClipboard clipboard;
        QVERIFY(!clipboard.pasteProcessingIntoChannel(input(0)));
        clipboard.copyFromChannel(channel(E::ORVCHANNEL_AUX, 1));
        m_processing.calls.clear();
        QVERIFY(clipboard.pasteProcessingIntoChannel(input(0)));
        QCOMPARE(m_processing.calls, QStringList { "pasteOutput:" });
    }

    // The fader level is the one of the mix on view: copied with Aux 2 on
    // view, pasted with the main mix on view.
    void pasteAllWritesStripSettingsAndSends()
    {
        Channel *source = input(4);
        Channel *target = input(9);
        Channel *aux2 = channel(E::ORVCHANNEL_AUX, 1);
        // This one parameter plays two parts: it is the source's fader while Aux 2 is on view, and
        // its send to Aux 2 at any time. The paste therefore has to bring the level to two places
        // on the target.
        Parameter *auxLevel = source->sendFaderParameterForMasterChannel(aux2);
        auxLevel->setLocalValue(offDefault(auxLevel), Setter::SETTER_USER);
        source->muteParameter()->setLocalValue(true, Setter::SETTER_USER);
        source->panOrBalParameter()->setLocalValue(offDefault(source->panOrBalParameter()), Setter::SETTER_USER);
        source->vcaAssignParameter(0)->setLocalValue(true, Setter::SETTER_USER);
        source->viewGroupAssignParameter(2)->setLocalValue(true, Setter::SETTER_USER);
        Parameter *fxSend = source->fxsendFaderParameter(0);
        fxSend->setLocalValue(offDefault(fxSend), Setter::SETTER_USER);

        // Has to come before the copy, which reads the fader of the mix on view at that moment;
        // with another mix on view "cs_faderLevel" would hold another level.
        m_device->presenter()->setMasterChannel(aux2);
        ChannelClipboard clipboard;
        clipboard.copyFromChannel(source);
        QCOMPARE(clipboard.data().value("cs_faderLevel"), auxLevel->getValue());
        // Changes the view between copy and paste, so the level taken from Aux 2 is now written to
        // the target's fader in the main mix.
        m_device->presenter()->setMasterChannel(channels()->mainout());

        // A send entry without a value is skipped.
        m_processing.calls.clear();
        QVERIFY(clipboard.pasteAllIntoChannel(target));
        QCOMPARE(m_processing.calls, QStringList { "pasteInput:" });
        QCOMPARE(target->faderParameter()->getValue(), auxLevel->getValue());
        QCOMPARE(target->muteParameter()->getValue().toBool(), true);
        QCOMPARE(target->panOrBalParameter()->getValue(), source->panOrBalParameter()->getValue());
        QCOMPARE(target->vcaAssignParameter(0)->getValue().toBool(), true);
        QCOMPARE(target->viewGroupAssignParameter(2)->getValue().toBool(), true);
        QCOMPARE(target->sendFaderParameterForMasterChannel(aux2)->getValue(), auxLevel->getValue());
        QCOMPARE(target->fxsendFaderParameter(0)->getValue(), fxSend->getValue());
    }

    void pastedValuesAreSent()
    {
        Channel *source = input(1);
        source->muteParameter()->setLocalValue(true, Setter::SETTER_USER);
        ChannelClipboard clipboard;
        clipboard.copyFromChannel(source);
        // Watches the target, not the source, whose mute was set by hand above. One signal means
        // the pasted mute goes out once instead of staying local.
        QSignalSpy sent(input(2)->muteParameter(), &Parameter::valueReadyToBeSent);
        clipboard.pasteAllIntoChannel(input(2));
        QCOMPARE(sent.count(), 1);
    }

    void aChangeOfMixerClearsOnlyTheChannelClipboard()
    {
        ChannelClipboard channelClipboard;
        MixClipboard mixClipboard;
        channelClipboard.copyFromChannel(input(0));
        mixClipboard.copyMixFromChannel(channels()->mainout());
        // Set up after the copy, so the single signal counted is the one from clearing.
        QSignalSpy cleared(&channelClipboard, &ChannelClipboard::isEmptyChanged);
        // Announces a change without making one: m_device stays the same, so the clearing follows
        // from the signal and not from a comparison of mixers.
        emit ChannelServices::notifier()->currentDeviceChanged();
        QCOMPARE(cleared.count(), 1);
        QVERIFY(channelClipboard.isEmpty());
        QVERIFY(!channelClipboard.isClipboardDataForMasterChannel());
        QVERIFY(!channelClipboard.pasteAllIntoChannel(input(1)));
        QVERIFY(!mixClipboard.isEmpty());
    }

    void mixCopyKeys()
    {
        Channel *aux = channel(E::ORVCHANNEL_AUX, 2);
        Channel *source = input(2);
        MixClipboard clipboard;
        QVERIFY(!clipboard.pasteMixIntoChannel(aux));
        QSignalSpy empty(&clipboard, &MixClipboard::isEmptyChanged);
        QVERIFY(clipboard.copyMixFromChannel(aux));
        QCOMPARE(empty.count(), 1);
        const QMap<QString, QVariant> data = clipboard.data();
        QVERIFY(data.contains("1.3.fader"));
        QVERIFY(data.contains("1.3.sendFader"));
        QVERIFY(data.contains("1.3.sendMute"));
        QCOMPARE(data.value("1.3.sendFader"), source->sendFaderParameterForMasterChannel(aux)->getValue());
        for (const QString &key : data.keys())
            QVERIFY2(!key.startsWith("Mainout"), qPrintable(key));
    }

    // A mix copied from one aux and pasted into another reaches the same
    // strips' sends to the target, each sent.
    void mixPasteIntoAnotherMaster()
    {
        Channel *from = channel(E::ORVCHANNEL_AUX, 0);
        Channel *to = channel(E::ORVCHANNEL_AUX, 3);
        Channel *source = input(6);
        Parameter *level = source->sendFaderParameterForMasterChannel(from);
        level->setLocalValue(offDefault(level), Setter::SETTER_USER);
        source->sendMuteParameterForMasterChannel(from)->setLocalValue(true, Setter::SETTER_USER);
        MixClipboard clipboard;
        clipboard.copyMixFromChannel(from);
        QSignalSpy sent(source->sendFaderParameterForMasterChannel(to), &Parameter::valueReadyToBeSent);
        QVERIFY(clipboard.pasteMixIntoChannel(to));
        QCOMPARE(source->sendFaderParameterForMasterChannel(to)->getValue(), level->getValue());
        QCOMPARE(source->sendMuteParameterForMasterChannel(to)->getValue().toBool(), true);
        QCOMPARE(sent.count(), 1);

        // The keys address the same strips on another mixer of the other model.
        DevicePtr other = deviceFor(m_device->model() == 11 ? 12 : 11);
        Channel *otherSource = other->channelModel()->getChannel(E::ORVCHANNEL_INPUT, 6, Channel::ALWAYS_LINKED_NO);
        Channel *otherTo = other->channelModel()->getChannel(E::ORVCHANNEL_AUX, 3, Channel::ALWAYS_LINKED_NO);
        // Makes the other mixer the current one for the paste, because the provider reads
        // m_device. Both mixers stay alive until the test ends, so the channel pointers remain
        // good after the swap back.
        std::swap(m_device, other);
        QVERIFY(clipboard.pasteMixIntoChannel(otherTo));
        std::swap(m_device, other);
        QCOMPARE(otherSource->sendFaderParameterForMasterChannel(otherTo)->getValue(), level->getValue());
    }

    // A channel that is neither an input nor a master has no preset data: the
    // copy is refused and the clipboard keeps the earlier copy with its flag,
    // so a later paste still uses the right side's data.
    void copyOfAnotherKindLeavesTheClipboard()
    {
        QList<Channel *> others;
        // Gathers the channels whose kind is in neither list. Null channels are left out, so the
        // loop further down can use each entry unchecked.
        for (E::OrvChannel kind : channels()->channelTypes()) {
            if (channels()->inputChannelTypes().contains(kind) || channels()->masterChannelTypes().contains(kind))
                continue;
            for (int i = 0; i < channels()->numberOfChannelsForType(kind); ++i) {
                if (Channel *other = channel(kind, i))
                    others.append(other);
            }
        }
        // With an empty list the loop below would not run, and the test would pass having tried
        // nothing.
        QVERIFY2(!others.isEmpty(), "the model has no channel of another kind");
        ChannelClipboard clipboard;
        // A master is copied first because its flag is true: a refused copy that reset the flag to
        // false would be noticed.
        QVERIFY(clipboard.copyFromChannel(channel(E::ORVCHANNEL_AUX, 0)));
        const ChannelClipboard::Data before = clipboard.data();
        QSignalSpy empty(&clipboard, &ChannelClipboard::isEmptyChanged);
        m_processing.calls.clear();
        for (Channel *other : qAsConst(others)) {
            QVERIFY2(!clipboard.copyFromChannel(other), qPrintable(other->defaultName()));
            QCOMPARE(clipboard.data(), before);
            QVERIFY(clipboard.isClipboardDataForMasterChannel());
        }
        QCOMPARE(empty.count(), 0);
        QVERIFY(m_processing.calls.isEmpty());
        QVERIFY(clipboard.pasteProcessingIntoChannel(channel(E::ORVCHANNEL_AUX, 1)));
        QCOMPARE(m_processing.calls, QStringList { "pasteOutput:" });
    }

    void nullChannels()
    {
        ChannelClipboard channelClipboard;
        MixClipboard mixClipboard;
        QVERIFY(!channelClipboard.copyFromChannel(nullptr));
        QVERIFY(!mixClipboard.copyMixFromChannel(nullptr));
        // Fills the clipboard, so the two refusals below are due to the null target and not to an
        // empty clipboard.
        channelClipboard.copyFromChannel(input(0));
        QVERIFY(!channelClipboard.pasteAllIntoChannel(nullptr));
        QVERIFY(!channelClipboard.pasteProcessingIntoChannel(nullptr));
    }
};

QTEST_MAIN(tst_Clipboards)
#include "tst_clipboards.moc"
