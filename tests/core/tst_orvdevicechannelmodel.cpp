/*
 * Checks the channel lists, counts, routing lists and lookups that OrvDeviceChannelModel builds
 * for several device models. A test usually asks the factory for a device by model number, takes
 * its channel model and compares what it returns with numbers in the test or its data table. Some
 * tests build a second, small model from hand-written kind lists, so that a single rule shows
 * without a full definition. Pointer comparisons matter as much as values, because one combination
 * of kind, instance and side has to give one shared Channel. Devices are made afresh per test
 * call, whereas the access limits live in a singleton and are switched off after each call.
 */
#include <QtTest>

#include <memory>
#include <QQmlEngine>

#include "AccessLimits.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "Orv2Brindle32Definition.h"
#include "TestHome.h"

namespace {

using DevicePtr = std::unique_ptr<OrvDevice>;
using E = OrvEnums;

// Takes the model as a plain int so that data tables can hold it in an int column, and casts it to
// the enum here. The returned pointer owns the device; its channel model and channels are used
// through raw pointers, so the caller must keep the DevicePtr until it has finished with them.
DevicePtr deviceFor(int model)
{
    return DevicePtr(OrvDeviceFactory::singleton()->standardDeviceForModel(
        TolvanEnums::CORVANE_model(model), QStringLiteral("Test")));
}

// Turns the enum values into ints, so a test can compare them in order with a literal QList<int>.
QList<int> kinds(const ChannelTypeList &list)
{
    QList<int> ints;
    for (E::OrvChannel kind : list)
        ints << int(kind);
    return ints;
}

// "kind:instance" of each channel, for comparing channel lists compactly.
QStringList describe(const QList<QObject *> &objects)
{
    // An aux with instance 1, for example, becomes "6:1", because the kind is printed as its enum
    // number. Each object passed in has to be a Channel, since the cast result is used directly.
    QStringList texts;
    for (QObject *object : objects) {
        auto *channel = qobject_cast<Channel *>(object);
        texts << QStringLiteral("%1:%2").arg(int(channel->getType())).arg(channel->getInstance());
    }
    return texts;
}

// QList<Channel *> does not convert to QList<QObject *>, even though Channel derives from QObject,
// so the pointers are copied one at a time. Ownership stays where it was.
QList<QObject *> asObjects(const QList<Channel *> &channels)
{
    QList<QObject *> objects;
    for (Channel *channel : channels)
        objects << channel;
    return objects;
}

// Looks for first up to first + count - 1 in any order: 7000 with count 4 needs 7000, 7001, 7002
// and 7003. Further values in the list do not matter, so callers that need an upper end also check
// that the next number is absent. A count of zero gives true.
bool containsRange(const QList<int> &list, int first, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!list.contains(first + i))
            return false;
    }
    return true;
}

} // namespace

// QtTest runs the private slots, and a slot named with the suffix _data fills the table for the
// slot of the same name, which then runs once per row. The int in a "model" column is the number
// passed to deviceFor(), so 5 and 12 pick different definitions.
class tst_OrvDeviceChannelModel : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    // QtTest calls this after each test function and after each data row, also when a check has
    // failed. Limits enabled by firstUnlimitedMasterChannel() sit in a singleton that outlives the
    // device, so without the reset they would still be on in the next row or test.
    void cleanup()
    {
        AccessLimits::singleton()->turnAllOff();
    }

    // The values of a row are streamed in the order in which the columns were added, and QFETCH
    // finds them by column name and type, so a new column needs a change in all three places. Some
    // totals can be checked by hand: the 37 masters of Calder equal 1 main output, 14 auxes, 4 FX
    // sends, 6 subgroups, 6 VCAs and 6 matrices, and its 22 matrix inputs are 6 subgroups, 2 main
    // sides and 14 auxes.
    void listSizesPerDefinition_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("all");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("masters");
        QTest::addColumn<int>("matrixInputs");
        QTest::addColumn<int>("nonChannelKinds");
        QTest::addColumn<int>("muteInputs");
        QTest::addColumn<int>("muteOutputs");
        QTest::addColumn<int>("nullOutputIndex");
        QTest::newRow("Calder") << 5 << 193 << 52 << 37 << 22 << 16 << 40 << 32 << 7;
        QTest::newRow("Ardwick") << 1 << 53 << 28 << 17 << 0 << 8 << 20 << 14 << 5;
        QTest::newRow("Bexley") << 2 << 43 << 20 << 15 << 0 << 8 << 12 << 12 << 5;
        QTest::newRow("Elstow") << 9 << 91 << 34 << 23 << 0 << 10 << 22 << 18 << 7;
        QTest::newRow("Garrow") << 11 << 91 << 34 << 23 << 0 << 10 << 22 << 18 << 7;
        QTest::newRow("Fenwick") << 10 << 127 << 50 << 25 << 0 << 10 << 42 << 20 << 7;
        QTest::newRow("Hollins") << 12 << 127 << 50 << 25 << 0 << 10 << 42 << 20 << 7;
    }
    void listSizesPerDefinition()
    {
        QFETCH(int, model);
        QFETCH(int, all);
        QFETCH(int, inputs);
        QFETCH(int, masters);
        QFETCH(int, matrixInputs);
        QFETCH(int, nonChannelKinds);
        QFETCH(int, muteInputs);
        QFETCH(int, muteOutputs);
        QFETCH(int, nullOutputIndex);

        DevicePtr device = deviceFor(model);
        OrvDeviceChannelModel *channels = device->channelModel();
        QCOMPARE(channels->allChannels().size(), all);
        QCOMPARE(channels->numberOfInputChannels(), inputs);
        QCOMPARE(channels->numberOfMasterChannels(), masters);
        QCOMPARE(channels->matrixInputChannels().size(), matrixInputs);
        // The extra parentheses keep the preprocessor from splitting the braced list at its comma
        // into separate macro arguments. The expected kinds are the same for all models in the
        // table.
        QCOMPARE(kinds(channels->hybridChannelTypes()), (QList<int> { E::ORVCHANNEL_SUBGROUP, E::ORVCHANNEL_VCA }));
        QCOMPARE(channels->nonChannelTypes().size(), nonChannelKinds);
        QCOMPARE(channels->numberOfMuteGroupAssignableInputs(), muteInputs);
        QCOMPARE(channels->numberOfMuteGroupAssignableOutputs(), muteOutputs);

        // The mute-group outputs contain a null channel directly after the main output. With
        // nullOutputIndex 7, index 6 has to be the main output and index 7 the null channel. It
        // takes up a place in the list, so it is part of the muteOutputs count too.
        Channel *null = channels->muteGroupAssignableOutputAtIndex(nullOutputIndex);
        QCOMPARE(null->getType(), E::ORVCHANNEL_NULL);
        QCOMPARE(channels->muteGroupAssignableOutputAtIndex(nullOutputIndex - 1), channels->mainout());

        // Lists hold the channels of their kinds, in kind order, instance 0 first.
        QCOMPARE(channels->inputChannelAtIndex(0), channels->input(0));
        QCOMPARE(channels->masterChannelAtIndex(0), channels->mainout());
        QCOMPARE(channels->allChannels().first(), channels->input(0));
        // Null and out-of-range channels report themselves as invalid, so this also shows that no
        // such placeholder has slipped into the full list.
        for (Channel *channel : channels->allChannels())
            QVERIFY(channel->isValid());
    }

    // Each list column packs several sizes in the order given beside it, and the test has to
    // collect the sizes in that same order. In these rows the A list is one longer than the B
    // list, as in 37 against 36 for Calder. The 177 output sources of Calder agree with
    // outputSourceOrder(), where the last index is 176.
    void routingListsPerDefinition_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QList<int>>("sourceSizes");       // input, output, matrix, iPad
        QTest::addColumn<QList<int>>("destinationSizes");  // A, B, hardware, USB, Dante, talkback, iPad
        QTest::newRow("Calder") << 5 << QList<int> { 97, 177, 133, 104 } << QList<int> { 37, 36, 18, 32, 32, 27, 4 };
        QTest::newRow("Ardwick") << 1 << QList<int> { 17, 55, 67, 54 } << QList<int> { 19, 18, 0, 0, 0, 11, 2 };
        QTest::newRow("Bexley") << 2 << QList<int> { 9, 37, 35, 36 } << QList<int> { 11, 10, 0, 0, 0, 9, 2 };
        QTest::newRow("Garrow") << 11 << QList<int> { 33, 81, 67, 62 } << QList<int> { 19, 18, 10, 16, 0, 13, 2 };
        QTest::newRow("Hollins") << 12 << QList<int> { 65, 131, 131, 96 } << QList<int> { 35, 34, 12, 32, 0, 15, 2 };
    }
    void routingListsPerDefinition()
    {
        QFETCH(int, model);
        QFETCH(QList<int>, sourceSizes);
        QFETCH(QList<int>, destinationSizes);

        DevicePtr device = deviceFor(model);
        OrvDeviceChannelModel *channels = device->channelModel();
        QCOMPARE((QList<int> { channels->getInputSources().size(), channels->getOutputSources().size(),
                               channels->getMatrixSources().size(), channels->getIPadSources().size() }),
                 sourceSizes);
        // The talkback source list is the single entry 1 for all models tested here, which is why
        // it has no column in the table.
        QCOMPARE(channels->getTalkbackSources(), QList<int> { 1 });
        QCOMPARE((QList<int> { channels->getInputADestinations().size(), channels->getInputBDestinations().size(),
                               channels->getOutputHardwareDestinations().size(),
                               channels->getOutputUsbDestinations().size(),
                               channels->getOutputDanteDestinations().size(),
                               channels->getTalkbackDestinations().size(), channels->getIPadDestinations().size() }),
                 destinationSizes);

        // Anchors: the oscillator leads the input, output and matrix sources;
        // the iPad sources start at the first mic preamp.
        QCOMPARE(channels->getInputSources().first(), int(E::ROUTINGSRC_FN_GENERATOR));
        QCOMPARE(channels->getOutputSources().first(), int(E::ROUTINGSRC_FN_GENERATOR));
        QCOMPARE(channels->getMatrixSources().first(), int(E::ROUTINGSRC_FN_GENERATOR));
        QCOMPARE(channels->getIPadSources().first(), int(E::ROUTINGSRC_MIC_PRE));
        QCOMPARE(channels->getInputSources().at(1), int(E::ROUTINGSRC_MIC_PRE));
    }

    // Source numbers come in blocks, with the instance added to the start of the block: mic preamp
    // 31 is 1031 and Dante 31 is 3031.
    void outputSourceOrder()
    {
        DevicePtr device = deviceFor(5);
        // Most anchors mark the first entry of a block, and some also its last, so a block that is
        // too long, too short or misplaced shifts the ones after it. The mic preamps fill indexes
        // 1 to 32, for example, so the post-DSP inputs begin at 33, and 32 of those put the
        // returns at 65.
        const QList<int> sources = device->channelModel()->getOutputSources();
        // Oscillator, 32 mic preamps, 32 post-DSP inputs, 4 returns, 8 FX
        // return sides, the main output pairs, 6 subgroups, 14 auxes, 4 FX
        // sends, 6 matrices, 2 monitors, 32 USB, 32 Dante.
        const QList<QPair<int, int>> anchors {
            { 0, 17000 }, { 1, 1000 }, { 32, 1031 }, { 33, 4000 }, { 65, 5000 }, { 69, 7000 },
            { 76, 7007 }, { 77, 9000 }, { 78, 9001 }, { 79, 10000 }, { 80, 10001 }, { 81, 12000 },
            { 87, 13000 }, { 101, 6000 }, { 105, 14000 }, { 111, 11000 }, { 112, 11001 },
            { 113, 2000 }, { 145, 3000 }, { 176, 3031 }
        };
        for (const auto &anchor : anchors)
            QCOMPARE(sources.at(anchor.first), anchor.second);
    }

    // An FX return counts as two sources, one per side. Two returns therefore give 7000 to 7003
    // and four give 7000 to 7007.
    void fxReturnSides_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("sides");
        QTest::newRow("two returns") << 1 << 4;
        QTest::newRow("four returns") << 12 << 8;
    }
    void fxReturnSides()
    {
        QFETCH(int, model);
        QFETCH(int, sides);
        DevicePtr device = deviceFor(model);
        const QList<int> output = device->channelModel()->getOutputSources();
        const QList<int> ipad = device->channelModel()->getIPadSources();
        // Presence of the range alone would also pass with too many sides, so the number just past
        // the end must be missing. Output and iPad sources have to agree on this.
        QVERIFY(containsRange(output, 7000, sides));
        QVERIFY(!output.contains(7000 + sides));
        QVERIFY(containsRange(ipad, 7000, sides));
        QVERIFY(!ipad.contains(7000 + sides));
    }

    // Dante source numbers start at 3000 and the next block at 4000, so the loop shows that the
    // input sources of this model hold no Dante entry at all. The matrix sources of the same
    // device do hold them, 3000 to 3031, one for each of its 32 inputs.
    void danteOnlyWhereCounted()
    {
        DevicePtr device = deviceFor(12);
        OrvDeviceChannelModel *channels = device->channelModel();
        for (int source : channels->getInputSources())
            QVERIFY(source < 3000 || source >= 4000);
        // Matrix feeds count USB and Dante by the inputs.
        QVERIFY(containsRange(channels->getMatrixSources(), 3000, 32));
        QVERIFY(containsRange(channels->getMatrixSources(), 2000, 32));
        QVERIFY(!channels->getMatrixSources().contains(3032));
    }

    // The positions follow from the counts of the model. In the hardware list 14 XLR outputs fill
    // 0 to 13, two AES outputs (kind 24) fill 14 and 15, and the headphones (kind 23) start at 16,
    // so the order is not that of the enum numbers. In the talkback list one entry of kind 15
    // comes first, six subgroups fill 1 to 6, and the auxes start at 7.
    void destinationOrder()
    {
        DevicePtr device = deviceFor(5);
        OrvDeviceChannelModel *channels = device->channelModel();
        const QStringList inputA = describe(channels->getInputADestinations());
        QCOMPARE(inputA.first(), QStringLiteral("1:0"));
        QCOMPARE(inputA.at(32), QStringLiteral("2:0"));
        QCOMPARE(inputA.last(), QStringLiteral("10:0"));
        const QStringList hardware = describe(channels->getOutputHardwareDestinations());
        QCOMPARE(hardware.at(0), QStringLiteral("22:0"));
        QCOMPARE(hardware.at(14), QStringLiteral("24:0"));
        QCOMPARE(hardware.at(16), QStringLiteral("23:0"));
        const QStringList talkback = describe(channels->getTalkbackDestinations());
        QCOMPARE(talkback.first(), QStringLiteral("15:0"));
        QCOMPARE(talkback.at(1), QStringLiteral("5:0"));
        QCOMPARE(talkback.at(7), QStringLiteral("6:0"));
        QCOMPARE(talkback.last(), QStringLiteral("8:5"));
    }

    // The six subgroups take indexes 0 to 5 and the main output takes two places, left at 6 and
    // right at 7, which moves the first aux to 8. The sides are Channel objects of their own, so
    // neither may be the pointer that mainout() returns.
    void matrixInputsSplitStereoChannels()
    {
        DevicePtr device = deviceFor(5);
        OrvDeviceChannelModel *channels = device->channelModel();
        const QList<Channel *> inputs = channels->matrixInputChannels();
        QCOMPARE(inputs.at(5), channels->subgroup(5));
        QCOMPARE(inputs.at(6), channels->getChannel(E::ORVCHANNEL_MAINOUT, 0, Channel::ALWAYS_LINKED_LEFT));
        QCOMPARE(inputs.at(7), channels->getChannel(E::ORVCHANNEL_MAINOUT, 0, Channel::ALWAYS_LINKED_RIGHT));
        QCOMPARE(inputs.at(8), channels->aux(0));
        QVERIFY(inputs.at(6) != channels->mainout());
    }

    // Side 0 stands for no fixed side, 1 for left and 2 for right. The model used has 32 inputs,
    // so instance 31 is the last one that exists and 32 is the nearest invalid request.
    void channelsAreCreatedOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("valid");
        QTest::newRow("input 3") << int(E::ORVCHANNEL_INPUT) << 3 << 0 << true;
        QTest::newRow("fx return 0 left") << int(E::ORVCHANNEL_FXRETURN) << 0 << 1 << true;
        QTest::newRow("main right") << int(E::ORVCHANNEL_MAINOUT) << 0 << 2 << true;
        QTest::newRow("input beyond count") << int(E::ORVCHANNEL_INPUT) << 32 << 0 << false;
        QTest::newRow("input far beyond") << int(E::ORVCHANNEL_INPUT) << 100 << 0 << false;
        QTest::newRow("negative instance") << int(E::ORVCHANNEL_AUX) << -1 << 0 << false;
        QTest::newRow("kind without channels") << int(E::ORVCHANNEL_MATRIX) << 0 << 0 << false;
        QTest::newRow("null kind") << int(E::ORVCHANNEL_NULL) << 0 << 0 << false;
        QTest::newRow("invalid kind") << int(E::ORVCHANNEL_INVALID) << 0 << 0 << false;
    }
    void channelsAreCreatedOnce()
    {
        QFETCH(int, kind);
        QFETCH(int, instance);
        QFETCH(int, side);
        QFETCH(bool, valid);
        DevicePtr device = deviceFor(12);
        OrvDeviceChannelModel *channels = device->channelModel();
        // A request for something the device does not have still gives a Channel object instead of
        // a null pointer. It keeps the kind and instance asked for, is stored like the others, so
        // that a second request returns the same pointer, and differs by isValid() being false.
        Channel *channel = channels->getChannel(E::OrvChannel(kind), instance, Channel::ALWAYS_LINKED(side));
        QVERIFY(channel);
        QCOMPARE(channels->getChannel(E::OrvChannel(kind), instance, Channel::ALWAYS_LINKED(side)), channel);
        QCOMPARE(int(channel->getType()), kind);
        QCOMPARE(channel->getInstance(), instance);
        QCOMPARE(channel->isValid(), valid);
        QCOMPARE(channel->parent(), channels);
        // Explicit C++ ownership keeps the QML garbage collector from deleting a channel that was
        // handed to QML while the model still hands out the same pointer.
        QCOMPARE(QQmlEngine::objectOwnership(channel), QQmlEngine::CppOwnership);
        // The overload without a side has to find the entry stored for side 0; a second object for
        // the same channel would break comparisons by pointer.
        if (side == 0)
            QCOMPARE(channels->getChannel(kind, instance), channel);
    }

    // Guards the lookup key against packing its parts too tightly. With a key of kind * 100 +
    // instance, input 100 would get the same key as instance 0 of the following kind, and the
    // caller would receive a channel of the wrong kind.
    void keysDoNotAlias()
    {
        DevicePtr device = deviceFor(12);
        OrvDeviceChannelModel *channels = device->channelModel();
        // Instance 100 of one kind and instance 0 of the next kind, and side 1
        // of instance 0 and instance 10000, are all different channels.
        Channel *farInput = channels->getChannel(E::ORVCHANNEL_INPUT, 100, Channel::ALWAYS_LINKED_NO);
        QVERIFY(farInput != channels->ipadin(0));
        QCOMPARE(farInput->getType(), E::ORVCHANNEL_INPUT);
        QVERIFY(!farInput->isValid());
        Channel *left = channels->getChannel(E::ORVCHANNEL_FXRETURN, 0, Channel::ALWAYS_LINKED_LEFT);
        QVERIFY(left != channels->fxreturn(0));
        QVERIFY(channels->getChannel(E::ORVCHANNEL_NULL, 10000, Channel::ALWAYS_LINKED_NO) != left);
    }

    // The named getters are shortcuts into the same store as getChannel() with no fixed side.
    // Comparing pointers proves that they do not create channels of their own, and the kind and
    // instance show that each getter asks for the right one.
    void namedChannels()
    {
        DevicePtr device = deviceFor(5);
        OrvDeviceChannelModel *channels = device->channelModel();
        const QList<QPair<Channel *, QPair<int, int>>> named {
            { channels->mainout(), { E::ORVCHANNEL_MAINOUT, 0 } },
            { channels->input(4), { E::ORVCHANNEL_INPUT, 4 } },
            { channels->ipadin(1), { E::ORVCHANNEL_IPADIN, 1 } },
            { channels->fxsend(2), { E::ORVCHANNEL_FXSEND, 2 } },
            { channels->fxreturn(3), { E::ORVCHANNEL_FXRETURN, 3 } },
            { channels->subgroup(5), { E::ORVCHANNEL_SUBGROUP, 5 } },
            { channels->aux(13), { E::ORVCHANNEL_AUX, 13 } },
            { channels->vca(0), { E::ORVCHANNEL_VCA, 0 } },
            { channels->matrix(5), { E::ORVCHANNEL_MATRIX, 5 } },
            { channels->muteGroup(2), { E::ORVCHANNEL_MUTEGROUP, 2 } },
            { channels->viewGroup(3), { E::ORVCHANNEL_VIEWGROUP, 3 } },
        };
        for (const auto &entry : named) {
            QCOMPARE(int(entry.first->getType()), entry.second.first);
            QCOMPARE(entry.first->getInstance(), entry.second.second);
            QCOMPARE(entry.first, channels->getChannel(entry.first->getType(), entry.first->getInstance(),
                                                       Channel::ALWAYS_LINKED_NO));
        }
    }

    // Sends are numbered through, auxes first and FX sends after them. With 8 auxes, -8 gives send
    // 0 and so aux 0, -1 gives send 7 and aux 7, 0 gives send 8 and FX send 0, and 3 gives send 11
    // and FX send 3. On Calder, with 14 auxes, 1 gives send 15 and FX send 1.
    void inputRoutingSendMaster_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("sendFromEnd");   // relative to the aux count
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::newRow("first aux") << 12 << -8 << int(E::ORVCHANNEL_AUX) << 0;
        QTest::newRow("last aux") << 12 << -1 << int(E::ORVCHANNEL_AUX) << 7;
        QTest::newRow("first fx send") << 12 << 0 << int(E::ORVCHANNEL_FXSEND) << 0;
        QTest::newRow("last fx send") << 12 << 3 << int(E::ORVCHANNEL_FXSEND) << 3;
        QTest::newRow("calder fx send") << 5 << 1 << int(E::ORVCHANNEL_FXSEND) << 1;
    }
    void inputRoutingSendMaster()
    {
        QFETCH(int, model);
        QFETCH(int, sendFromEnd);
        QFETCH(int, kind);
        QFETCH(int, instance);
        DevicePtr device = deviceFor(model);
        OrvDeviceChannelModel *channels = device->channelModel();
        Channel *channel = channels->inputRoutingSendMaster(channels->numberOfAuxes() + sendFromEnd);
        QCOMPARE(int(channel->getType()), kind);
        QCOMPARE(channel->getInstance(), instance);
        QCOMPARE(channels->numberOfInputRoutingSends(), channels->numberOfAuxes() + channels->numberOfFxRoutingSends());
    }

    void countsFollowTheDefinition()
    {
        DevicePtr device = deviceFor(5);
        OrvDeviceChannelModel *channels = device->channelModel();
        QCOMPARE(channels->numberOfInputs(), 32);
        QCOMPARE(channels->numberOfReturns(), 4);
        QCOMPARE(channels->numberOfFxReturns(), 4);
        QCOMPARE(channels->numberOfSubgroups(), 6);
        QCOMPARE(channels->numberOfVcas(), 6);
        QCOMPARE(channels->numberOfMuteGroups(), 6);
        QCOMPARE(channels->numberOfViewGroups(), 6);
        QCOMPARE(channels->numberOfAuxes(), 14);
        QCOMPARE(channels->numberOfMatrixes(), 6);
        QCOMPARE(channels->numberOfFxRoutingSends(), 4);
        QCOMPARE(channels->numberOfChannelsForType(E::ORVCHANNEL_DANTE), 32);
        // A kind this definition has no channels for counts as zero and gives an empty list; it is
        // not an error.
        QCOMPARE(channels->numberOfChannelsForType(E::ORVCHANNEL_RECORDBUS), 0);
        QCOMPARE(channels->channelsFromType(E::ORVCHANNEL_XLR).size(), 14);
        QCOMPARE(channels->channelsFromType(E::ORVCHANNEL_RECORDBUS).size(), 0);
        // The result follows the order of the requested kinds, so AES (24) comes before headphones
        // (23), each with its instances in rising order.
        const QList<Channel *> pair = channels->channelListForTypes({ E::ORVCHANNEL_AES, E::ORVCHANNEL_HEADPHONE });
        QCOMPARE(describe(asObjects(pair)), (QStringList { "24:0", "24:1", "23:0", "23:1" }));
    }

    void atIndexOutsideTheListIsNull_data()
    {
        QTest::addColumn<int>("fromEnd");
        QTest::newRow("count") << 0;
        QTest::newRow("far beyond") << 1000;
        QTest::newRow("negative") << -100000;
    }
    void atIndexOutsideTheListIsNull()
    {
        QFETCH(int, fromEnd);
        DevicePtr device = deviceFor(11);
        OrvDeviceChannelModel *channels = device->channelModel();
        // Turns the row value into an index for a list of the given length. With 23 masters the
        // rows give 23, the first index past the end, then 1023 and -1. The large negative row
        // value is only a marker for -1, whatever the length of the list.
        const auto index = [fromEnd](int count) { return fromEnd < -1000 ? -1 : count + fromEnd; };
        // The lookups by list position return a null pointer when the index is out of range,
        // unlike getChannel(), which returns an invalid Channel. Callers have to check the pointer
        // before they use it.
        QVERIFY(!channels->inputChannelAtIndex(index(channels->numberOfInputChannels())));
        QVERIFY(!channels->masterChannelAtIndex(index(channels->numberOfMasterChannels())));
        QVERIFY(!channels->muteGroupAssignableInputAtIndex(index(channels->numberOfMuteGroupAssignableInputs())));
        QVERIFY(!channels->muteGroupAssignableOutputAtIndex(index(channels->numberOfMuteGroupAssignableOutputs())));
    }

    // Limit names count from 1 and instances from 0, so "Aux 1" limits aux instance 0 and the
    // search moves on to instance 1. When nothing is free the answer is the main output again,
    // limited or not, so the result alone does not tell a caller that it may be used.
    void firstUnlimitedMasterChannel_data()
    {
        QTest::addColumn<QStringList>("limits");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::newRow("no limits") << QStringList() << int(E::ORVCHANNEL_MAINOUT) << 0;
        QTest::newRow("LR limited") << QStringList { "LR" } << int(E::ORVCHANNEL_AUX) << 0;
        QTest::newRow("LR and aux 1 limited") << QStringList { "LR", "Aux 1" } << int(E::ORVCHANNEL_AUX) << 1;
        QStringList allButVca6 { "LR", "FX" };
        for (int i = 1; i <= 8; ++i)
            allButVca6 << QStringLiteral("Aux %1").arg(i);
        for (int i = 1; i <= 6; ++i)
            allButVca6 << QStringLiteral("Subgroup %1").arg(i);
        for (int i = 1; i <= 5; ++i)
            allButVca6 << QStringLiteral("VCA %1").arg(i);
        QTest::newRow("only VCA 6 free") << allButVca6 << int(E::ORVCHANNEL_VCA) << 5;
        // Adding "VCA 6" changes allButVca6 itself. The row before is not affected, because it
        // took its own copy of the list when it was streamed in.
        QTest::newRow("every master limited") << (allButVca6 << "VCA 6") << int(E::ORVCHANNEL_MAINOUT) << 0;
    }
    void firstUnlimitedMasterChannel()
    {
        QFETCH(QStringList, limits);
        QFETCH(int, kind);
        QFETCH(int, instance);
        DevicePtr device = deviceFor(12);
        // Goes through the existing limits and enables those named in the row. A name that matches
        // no limit is passed over silently, so a spelling mistake in the table would only show as
        // an unexpected channel below.
        for (AccessLimit *limit : AccessLimits::singleton()->allLimits()) {
            if (limits.contains(limit->name()))
                limit->setEnabled(true);
        }
        Channel *channel = device->channelModel()->firstUnlimitedMasterChannel();
        QCOMPARE(int(channel->getType()), kind);
        QCOMPARE(channel->getInstance(), instance);
    }

    void noMastersGivesTheMainOutput()
    {
        DevicePtr device = deviceFor(12);
        QMap<E::OrvChannel, int> map { { E::ORVCHANNEL_INPUT, 2 } };
        // The second list holds the input kinds and the third the master kinds, left empty here.
        // The model is declared after the device, so it is destroyed first, while the device it
        // was built on still exists.
        std::unique_ptr<OrvDeviceChannelModel> channels(OrvDeviceChannelModel::channelModel(
            device.get(), map, { E::ORVCHANNEL_INPUT }, { E::ORVCHANNEL_INPUT }, {}, {}, {}, {}));
        QVERIFY(channels);
        QCOMPARE(channels->numberOfMasterChannels(), 0);
        // The fallback works although the map has no entry for the main output, because a channel
        // can be requested whether or not it is in the lists.
        QCOMPARE(channels->firstUnlimitedMasterChannel(), channels->mainout());
        // Without the main output among the mute-group outputs the null channel leads.
        QCOMPARE(channels->numberOfMuteGroupAssignableOutputs(), 1);
        QCOMPARE(channels->muteGroupAssignableOutputAtIndex(0)->getType(), E::ORVCHANNEL_NULL);
    }

    // The last list names the mute-group outputs. The main output is missing from it, so the null
    // channel has no place to follow and goes to index 0, ahead of the two auxes. The main output
    // is in the full list but in neither the input nor the master list, which makes it the one
    // non-channel kind.
    void nullChannelLeadsWithoutMainOutput()
    {
        DevicePtr device = deviceFor(5);
        QMap<E::OrvChannel, int> map { { E::ORVCHANNEL_AUX, 2 }, { E::ORVCHANNEL_MAINOUT, 1 } };
        std::unique_ptr<OrvDeviceChannelModel> channels(OrvDeviceChannelModel::channelModel(
            device.get(), map, { E::ORVCHANNEL_AUX, E::ORVCHANNEL_MAINOUT }, {}, { E::ORVCHANNEL_AUX },
            {}, {}, { E::ORVCHANNEL_AUX }));
        QVERIFY(channels);
        QCOMPARE(describe(asObjects(channels->getMuteGroupAssignableOutputs())),
                 (QStringList { "0:0", "6:0", "6:1" }));
        QCOMPARE(kinds(channels->nonChannelTypes()), QList<int> { E::ORVCHANNEL_MAINOUT });
        QVERIFY(channels->hybridChannelTypes().isEmpty());
    }

    void assignAllInputs_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("hasAbSelect");
        QTest::newRow("Ardwick, no A/B") << 1 << false;
        QTest::newRow("Bexley, no A/B") << 2 << false;
        QTest::newRow("Hollins") << 12 << true;
        QTest::newRow("Garrow") << 11 << true;
    }
    void assignAllInputs()
    {
        QFETCH(int, model);
        QFETCH(bool, hasAbSelect);
        DevicePtr device = deviceFor(model);
        OrvDeviceChannelModel *channels = device->channelModel();
        // Channels without an A/B switch return no parameter and are left out. On models without
        // any switch the list stays empty, and the loop below then only shows that
        // assignAllInputsTo() copes with having nothing to set.
        QList<Parameter *> selects;
        for (Channel *channel : channels->allChannels()) {
            if (Parameter *select = channel->inputRoutingABSelectParameter())
                selects << select;
        }
        QCOMPARE(!selects.isEmpty(), hasAbSelect);

        for (bool flag : { false, true }) {
            // The spies are created anew for each flag and before the assignment, so that they
            // count only the signals of this pass.
            QList<QSignalSpy *> sent;
            for (Parameter *select : qAsConst(selects))
                sent << new QSignalSpy(select, &Parameter::valueReadyToBeSent);
            channels->assignAllInputsTo(flag);
            for (int i = 0; i < selects.size(); ++i) {
                QCOMPARE(selects.at(i)->getValue().toBool(), flag);
                // A switch may send only when its value really changes. One whose previous value
                // differs from the flag must have sent exactly once, and one that already had the
                // flag's value must have sent nothing.
                QCOMPARE(sent.at(i)->count(), selects.at(i)->getPreviousValue().toBool() != flag ? 1 : 0);
            }
            qDeleteAll(sent);
        }
    }

    // The rows use the last instance of their kind, such as input 31 of 32 or matrix 5 of 6, so a
    // scan that ends one channel early would be noticed.
    void anySoloEnabled_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::newRow("hollins input") << 12 << int(E::ORVCHANNEL_INPUT) << 31;
        QTest::newRow("hollins aux master") << 12 << int(E::ORVCHANNEL_AUX) << 7;
        QTest::newRow("calder matrix master") << 5 << int(E::ORVCHANNEL_MATRIX) << 5;
        QTest::newRow("ardwick fx return") << 1 << int(E::ORVCHANNEL_FXRETURN) << 1;
    }
    void anySoloEnabled()
    {
        QFETCH(int, model);
        QFETCH(int, kind);
        QFETCH(int, instance);
        DevicePtr device = deviceFor(model);
        OrvDeviceChannelModel *channels = device->channelModel();
        // The result has to be false before, true while the solo is on and false again afterwards,
        // so an answer that is remembered and not updated fails in one of the two directions.
        QVERIFY(!channels->getAnySoloEnabled());
        Parameter *solo = channels->getChannel(E::OrvChannel(kind), instance, Channel::ALWAYS_LINKED_NO)->soloParameter();
        QVERIFY(solo);
        solo->setValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        QVERIFY(channels->getAnySoloEnabled());
        solo->setValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        QVERIFY(!channels->getAnySoloEnabled());
    }

    // The auxes are in the full list of this model but in neither its inputs nor its masters.
    // Their solo is set first and left on: it must not count, and only the solo of input 3, which
    // is in the input list, may turn the result true.
    void soloOutsideTheListsIsIgnored()
    {
        DevicePtr device = deviceFor(5);
        QMap<E::OrvChannel, int> map { { E::ORVCHANNEL_INPUT, 4 }, { E::ORVCHANNEL_AUX, 2 } };
        std::unique_ptr<OrvDeviceChannelModel> channels(OrvDeviceChannelModel::channelModel(
            device.get(), map, { E::ORVCHANNEL_INPUT, E::ORVCHANNEL_AUX }, { E::ORVCHANNEL_INPUT }, {}, {}, {}, {}));
        Parameter *auxSolo = channels->aux(0)->soloParameter();
        QVERIFY(auxSolo);
        auxSolo->setValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        QVERIFY(!channels->getAnySoloEnabled());
        channels->input(3)->soloParameter()->setValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        QVERIFY(channels->getAnySoloEnabled());
    }

    void creationNeedsDeviceAndParameterModel()
    {
        Orv2Brindle32Definition definition;
        // The expected warning has to be announced before the call that prints it. QtTest also
        // fails the test if the message never appears, so the exact text is part of what is
        // checked.
        QTest::ignoreMessage(QtWarningMsg, "Cannot instantiate a OrvDeviceChannelModel without a OrvDevice");
        QVERIFY(!OrvDeviceChannelModel::channelModel(nullptr, definition));

        OrvDevice bare;
        QTest::ignoreMessage(QtWarningMsg, "A device must have a parameter model before creating a channel model.");
        QVERIFY(!OrvDeviceChannelModel::channelModel(&bare, definition));
        // A refused creation must not leave a half-built model behind as a child of the device.
        QVERIFY(bare.children().isEmpty());
    }

    void destructionDeletesChannels()
    {
        DevicePtr device = deviceFor(11);
        Orv2Brindle32Definition definition;
        // A second model on the same device, so deleting it leaves the device's own channel model
        // in place.
        auto *channels = OrvDeviceChannelModel::channelModel(device.get(), definition);
        // QPointer turns null when its object is destroyed, which makes the deletion visible
        // without touching freed memory. One pointer is to an ordinary input and the other to a
        // channel with a fixed side fetched through getChannel(); both must go with the model.
        QPointer<Channel> listed = channels->input(0);
        QPointer<Channel> extra = channels->getChannel(E::ORVCHANNEL_DANTE, 7, Channel::ALWAYS_LINKED_RIGHT);
        QVERIFY(listed && extra);
        delete channels;
        QVERIFY(!listed);
        QVERIFY(!extra);
    }
};

// Runs the tests under a QCoreApplication, which gives Qt an application object without needing a
// display.
QTEST_GUILESS_MAIN(tst_OrvDeviceChannelModel)
#include "tst_orvdevicechannelmodel.moc"
