// A channel's identity, pairs, names, colours, pictures, membership of the
// master's mix, its list and master-related parameter operations, on offline
// second-generation mixers.

#include "AccessLimits.h"
#include "ChannelServices.h"
#include "ChannelTestKit.h"
#include "MeterParameter.h"
#include "OrvDeviceColors.h"
#include "OrvDeviceIcons.h"
#include "OrvDevicePresenter.h"
#include "Show.h"
#include "TestHome.h"
#include "MixerNameParameter.h"

#include <functional>

using namespace ChannelTestKit;
using E = OrvEnums;

// Lets the enum be stored in a QVariant and passed through Qt's meta-type system. The macro has to
// stand at global scope, so it comes before the anonymous namespace. The data tables below still
// carry kinds as plain int, and channelOf() casts them back.
Q_DECLARE_METATYPE(E::OrvChannel)

namespace {

const Channel::ALWAYS_LINKED NO = Channel::ALWAYS_LINKED_NO;

// Fetches a channel by plain ints so that the data tables need no enum columns. Side 0 asks for
// the whole channel, 1 for its left and 2 for its right half; the halves matter for the main
// output and the effects returns. Kind and side are cast without a check. An instance the mixer
// lacks still gives an object, which then reports isValid() as false. Tests compare the returned
// pointers directly, so the same request has to give the same object.
Channel *channelOf(OrvDevice *device, int kind, int instance, int side = 0)
{
    return device->channelModel()->getChannel(E::OrvChannel(kind), instance, Channel::ALWAYS_LINKED(side));
}

// Sets the link value alone: the linker ignores its own setter, so nothing
// is copied or announced.
void setLink(Channel *channel, bool on)
{
    // A failed QVERIFY returns from this helper only. The calling test is marked as failed but
    // runs on, so call this just for channels that have a link parameter.
    QVERIFY(channel->linkParameter());
    // Because nothing is announced, a test that needs the change signals calls
    // handleLinkedChanged() itself, as linkChangeSignals does. The partner's parameter keeps its
    // old value, which lets linkFromEitherSide set the two sides independently.
    channel->linkParameter()->setLocalValue(on, ParameterEnums::SPECIAL_SETTER::SETTER_LINKER);
}

// Sets a level to its minimum plus offset.
void setAboveMinimum(Parameter *level, double offset)
{
    // The value is relative so that one offset fits any level, whatever its range. If getMin()
    // were -80, an offset of 0.06 would store -79.94, and 0.0 stores the minimum itself.
    level->setLocalValue(level->getMin().toDouble() + offset, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
}

// Builds the list a list operation is expected to return: it calls the single operation for 0 to
// count - 1 and drops the null answers while keeping the order. If only indexes 0 and 3 of 4
// answer, the result has two entries, so a position in it is not the original index. A count of 0
// gives an empty list.
ParameterList keep(int count, const std::function<Parameter *(int)> &single)
{
    ParameterList list;
    for (int n = 0; n < count; ++n) {
        if (Parameter *p = single(n))
            list << p;
    }
    return list;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls each slot once per row
// of its _data() partner, if it has one. Each test gets its mixer from deviceFor(). What outlives
// a single row is the set of ChannelServices providers, the AccessLimits singleton and m_device;
// cleanup() resets the last two.
class tst_Channel : public QObject
{
    Q_OBJECT

    TestHome m_home;
    // Null except while imagePath runs: that test assigns it and cleanup() clears it. It is a
    // member because the provider installed in initTestCase() reads it on each call.
    DevicePtr m_device; // the current mixer of the image-path tests

private slots:
    // Runs once before the first test. The providers stay installed for the whole run, so a test
    // must not replace one without putting it back.
    void initTestCase()
    {
        // The lambda looks up m_device at the time of the call, so it follows later assignments.
        // Capturing the pointer value here would give null for good, since no mixer exists yet.
        ChannelServices::setCurrentDeviceProvider([this] { return m_device.get(); });
        // The providers return the index as text, such as "icon:5" or "user:0". A path test can
        // then tell which provider was asked and with which index, without any picture files.
        ChannelServices::setIconPathProvider([](int index) { return QStringLiteral("icon:%1").arg(index); });
        ChannelServices::setUserImagePathProvider(
            [](Show *, int index) { return QStringLiteral("user:%1").arg(index); });
    }

    // Runs after each row of each test, including failed ones, so a test that stops halfway leaves
    // no limit switched on for the next.
    void cleanup()
    {
        // The limits belong to a singleton and survive the mixers. An aux limit left on by
        // linkChangeSignals would otherwise make channels of later tests start out limited and
        // upset their signal counts.
        AccessLimits::singleton()->turnAllOff();
        m_device.reset();
    }

    // Instances count from zero, so 32 inputs are 0 to 31 and 32 is the first one outside. Model
    // 11 ends at 16 inputs, which makes instance 16 invalid there although model 12 accepts it.
    // The matrix row fails at instance 0 already, because that model has none.
    void validity_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::addColumn<bool>("valid");
        QTest::newRow("first input") << 12 << int(E::ORVCHANNEL_INPUT) << 0 << true;
        QTest::newRow("last input of 32") << 12 << int(E::ORVCHANNEL_INPUT) << 31 << true;
        QTest::newRow("input beyond 32") << 12 << int(E::ORVCHANNEL_INPUT) << 32 << false;
        QTest::newRow("input beyond 16") << 11 << int(E::ORVCHANNEL_INPUT) << 16 << false;
        QTest::newRow("negative instance") << 12 << int(E::ORVCHANNEL_AUX) << -1 << false;
        QTest::newRow("no matrices") << 12 << int(E::ORVCHANNEL_MATRIX) << 0 << false;
        QTest::newRow("null kind") << 12 << int(E::ORVCHANNEL_NULL) << 0 << false;
        QTest::newRow("view group") << 11 << int(E::ORVCHANNEL_VIEWGROUP) << 5 << true;
    }
    // Checks isValid() and, for invalid channels, that the accessors answer with null or empty
    // results. Callers can therefore hold a Channel for an instance that does not exist and query
    // it without checking first.
    void validity()
    {
        QFETCH(int, model);
        QFETCH(int, kind);
        QFETCH(int, instance);
        QFETCH(bool, valid);
        DevicePtr device = deviceFor(model);
        Channel *channel = channelOf(device.get(), kind, instance);
        QCOMPARE(channel->isValid(), valid);
        if (!valid) {
            QCOMPARE(channel->faderParameter(), nullptr);
            QVERIFY(channel->stripMeterParameters().isEmpty());
            QVERIFY(channel->getExplicitUserName().isEmpty());
        }
    }

    // A subgroup counts as an input, a master and a hybrid at once, so code that branches on
    // isInputChannel() or isMasterChannel() cannot treat the two as opposites. An aux is a master
    // only.
    void kindPredicates()
    {
        DevicePtr device = deviceFor(12);
        Channel *subgroup = channelOf(device.get(), E::ORVCHANNEL_SUBGROUP, 0);
        QVERIFY(subgroup->isInputChannel() && subgroup->isMasterChannel() && subgroup->isHybridChannel());
        QVERIFY(!subgroup->isNonChannel());
        Channel *aux = channelOf(device.get(), E::ORVCHANNEL_AUX, 0);
        QVERIFY(aux->isMasterChannel() && !aux->isInputChannel() && !aux->isAssignedChannel());
        QVERIFY(channelOf(device.get(), E::ORVCHANNEL_XLR, 0)->isNonChannel());
        QVERIFY(channelOf(device.get(), E::ORVCHANNEL_FX, 0)->isFx());
        QVERIFY(channelOf(device.get(), E::ORVCHANNEL_VIEWGROUP, 0)->isAssignedChannel());
        Channel *left = channelOf(device.get(), E::ORVCHANNEL_MAINOUT, 0, 1);
        QVERIFY(left->isEqual(device->channelModel()->mainout()));
        // Comparing with null has to answer false, not dereference the argument.
        QVERIFY(!left->isEqual(nullptr));
        QVERIFY(!aux->isEqual(channelOf(device.get(), E::ORVCHANNEL_AUX, 1)));
        // Pairs start at even zero-based instances, so 4 and 5 belong together. The calls go to
        // aux 0 but pass another instance, which shows that the result follows the argument and
        // not the channel's own number.
        QCOMPARE(aux->leftInstance(5), 4);
        QCOMPARE(aux->rightInstance(4), 5);
    }

    // Crosses four kinds, two models and four link states into 32 rows, then adds one at the upper
    // end of the inputs. Model and kind are part of the row name, for example "11 kind 1 left", so
    // that names stay unique.
    void linkFromEitherSide_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("leftOn");
        QTest::addColumn<bool>("rightOn");
        QTest::addColumn<bool>("linked");
        for (int kind : { int(E::ORVCHANNEL_INPUT), int(E::ORVCHANNEL_IPADIN), int(E::ORVCHANNEL_SUBGROUP),
                          int(E::ORVCHANNEL_AUX) }) {
            for (int model : { 11, 12 }) {
                const QByteArray k = QByteArray::number(model) + " kind " + QByteArray::number(kind);
                QTest::newRow(k + " neither") << model << kind << 0 << false << false << false;
                QTest::newRow(k + " left") << model << kind << 0 << true << false << true;
                QTest::newRow(k + " right") << model << kind << 0 << false << true << true;
                QTest::newRow(k + " both") << model << kind << 0 << true << true << true;
            }
        }
        // Inputs 30 and 31 are the last valid pair on this model. The row checks that looking up a
        // partner still works at the upper bound, with only the right parameter switched on.
        QTest::newRow("last input pair, right") << 12 << int(E::ORVCHANNEL_INPUT) << 30 << false << true << true;
    }
    // A pair is linked when either side's parameter is on, and both channels must report the same
    // answer. With left off and right on, l->isLinked() is true although its own parameter is
    // false.
    void linkFromEitherSide()
    {
        QFETCH(int, model);
        QFETCH(int, kind);
        QFETCH(int, left);
        QFETCH(bool, leftOn);
        QFETCH(bool, rightOn);
        QFETCH(bool, linked);
        DevicePtr device = deviceFor(model);
        Channel *l = channelOf(device.get(), kind, left);
        Channel *r = channelOf(device.get(), kind, left + 1);
        // Both sides are set explicitly, even to false, since some kinds start out linked. Without
        // this the "neither" row would depend on the default values.
        setLink(l, leftOn);
        setLink(r, rightOn);
        QCOMPARE(l->isLinked(), linked);
        QCOMPARE(r->isLinked(), linked);
        QCOMPARE(l->isLinkedOrAlwaysLinked(), linked);
        QVERIFY(l->isLinkable() && l->isLeftChannel() && !l->isRightChannel());
        QVERIFY(r->isRightChannel() && !r->isLeftChannel());
        // The partner lookups do not depend on the link state: they hold in the "neither" rows as
        // well. A non-null linkChannel() therefore does not mean that the pair is linked.
        QCOMPARE(l->linkChannel(), r);
        QCOMPARE(r->linkChannel(), l);
        QCOMPARE(r->leftChannel(), l);
        QCOMPARE(l->rightChannel(), r);
    }

    // The whole channel (side 0) counts as left and right at the same time, and its partner is
    // side 2, just as for the left half. Only the right half has side 1 as its partner.
    void alwaysStereoSides_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("partnerSide");
        for (int kind : { int(E::ORVCHANNEL_MAINOUT), int(E::ORVCHANNEL_FXRETURN) }) {
            const QByteArray k = "kind " + QByteArray::number(kind);
            QTest::newRow(k + " whole") << kind << 0 << true << true << 2;
            QTest::newRow(k + " left") << kind << 1 << true << false << 2;
            QTest::newRow(k + " right") << kind << 2 << false << true << 1;
        }
    }
    // Covers the kinds that are stereo by nature. Whichever side is asked, leftChannel() gives
    // side 1 and rightChannel() gives side 2, never the whole channel.
    void alwaysStereoSides()
    {
        QFETCH(int, kind);
        QFETCH(int, side);
        QFETCH(bool, left);
        QFETCH(bool, right);
        QFETCH(int, partnerSide);
        DevicePtr device = deviceFor(12);
        Channel *channel = channelOf(device.get(), kind, 0, side);
        QCOMPARE(channel->isLeftChannel(), left);
        QCOMPARE(channel->isRightChannel(), right);
        QCOMPARE(channel->linkChannel(), channelOf(device.get(), kind, 0, partnerSide));
        QCOMPARE(channel->leftChannel(), channelOf(device.get(), kind, 0, 1));
        QCOMPARE(channel->rightChannel(), channelOf(device.get(), kind, 0, 2));
        // These channels have no link parameter, so isLinked() stays false although they are
        // always a pair. Code that wants to know whether two sides act together has to ask
        // isLinkedOrAlwaysLinked().
        QVERIFY(!channel->isLinkable());
        QVERIFY(!channel->isLinked());
        QVERIFY(channel->isAlwaysLinked());
        QVERIFY(channel->isLinkedOrAlwaysLinked());
        QCOMPARE(channel->linkParameter(), nullptr);
    }

    // The four expected names differ in what they take into account. shortName and name follow the
    // link state, while unlinkedShortName and defaultName describe the single channel whether it
    // is linked or not. All rows are without a user name.
    void names_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("linkPartner"); // link the pair through the partner's parameter
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("unlinkedShortName");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<QString>("name");

        // The constants are int and not the enum because Qt Test requires a row's value to have
        // exactly the type its column was declared with.
        const int I = E::ORVCHANNEL_INPUT, R = E::ORVCHANNEL_IPADIN, FS = E::ORVCHANNEL_FXSEND,
                  FR = E::ORVCHANNEL_FXRETURN, S = E::ORVCHANNEL_SUBGROUP, A = E::ORVCHANNEL_AUX,
                  V = E::ORVCHANNEL_VCA, M = E::ORVCHANNEL_MATRIX, L = E::ORVCHANNEL_MAINOUT;
        QTest::newRow("input") << 12 << I << 0 << 0 << false << "1" << "1" << "Ch 1" << "Ch 1";
        // Instance 4 is the fifth input. Linked, both it and instance 5 show "5-6" and "Ch 5-6",
        // but the unlinked forms keep each side's own number: "5" and "Ch 5" here, "6" and "Ch 6"
        // in the next row.
        QTest::newRow("linked input, left") << 12 << I << 4 << 0 << true << "5-6" << "5" << "Ch 5" << "Ch 5-6";
        QTest::newRow("linked input, right") << 12 << I << 5 << 0 << true << "5-6" << "6" << "Ch 6" << "Ch 5-6";
        QTest::newRow("return") << 12 << R << 1 << 0 << false << "R2" << "R2" << "Return 2" << "Return 2";
        QTest::newRow("linked return") << 11 << R << 0 << 0 << true << "R1-2" << "R1" << "Return 1" << "Return 1-2";
        // The same channel kind is named after the iPad on model 1 and "Return" on models 11 and
        // 12, so the name depends on the mixer as well as on the kind.
        QTest::newRow("iPad left") << 1 << R << 0 << 0 << false << "iL" << "iL" << "iPad L" << "iPad L";
        QTest::newRow("iPad right") << 1 << R << 1 << 0 << false << "iR" << "iR" << "iPad R" << "iPad R";
        QTest::newRow("effects send") << 12 << FS << 2 << 0 << false << "FX3" << "FX3" << "FX3" << "FX3";
        QTest::newRow("effects return of four") << 12 << FR << 3 << 0 << false << "FX4" << "FX4" << "FX 4" << "FX 4";
        // The side does not show in the name of an effects return, whereas the main output below
        // changes from "Main" to "Left" or "Right".
        QTest::newRow("effects return side") << 11 << FR << 0 << 2 << false << "FX1" << "FX1" << "FX 1" << "FX 1";
        QTest::newRow("subgroup") << 11 << S << 5 << 0 << false << "Sub6" << "Sub6" << "Sub 6" << "Sub 6";
        QTest::newRow("linked subgroup") << 12 << S << 2 << 0 << true << "Sub3-4" << "Sub3" << "Sub 3" << "Sub 3-4";
        QTest::newRow("aux") << 12 << A << 7 << 0 << false << "A8" << "A8" << "Aux 8" << "Aux 8";
        QTest::newRow("linked aux") << 12 << A << 3 << 0 << true << "A3-4" << "A4" << "Aux 4" << "Aux 3-4";
        QTest::newRow("VCA") << 12 << V << 0 << 0 << false << "VCA1" << "VCA1" << "VCA 1" << "VCA 1";
        // Model 12 has no matrices, yet the name is still complete: names come from kind and
        // instance and do not need a valid channel.
        QTest::newRow("matrix") << 12 << M << 1 << 0 << false << "M2" << "M2" << "Matrix 2" << "Matrix 2";
        QTest::newRow("talkback") << 12 << int(E::ORVCHANNEL_TALKBACK) << 0 << 0 << false << "Talk" << "Talk"
                                  << "Talkback" << "Talkback";
        QTest::newRow("monitor") << 12 << int(E::ORVCHANNEL_MONITOR) << 0 << 0 << false << "Mon" << "Mon"
                                 << "Monitor" << "Monitor";
        QTest::newRow("main") << 12 << L << 0 << 0 << false << "LR" << "LR" << "Main" << "Main";
        QTest::newRow("main left") << 12 << L << 0 << 1 << false << "L" << "L" << "Left" << "Left";
        QTest::newRow("main right") << 12 << L << 0 << 2 << false << "R" << "R" << "Right" << "Right";
        QTest::newRow("mute group") << 12 << int(E::ORVCHANNEL_MUTEGROUP) << 2 << 0 << false << "MG3" << "MG3"
                                    << "Mute 3" << "Mute 3";
        // View groups are lettered, not numbered: instance 0 becomes A and instance 5 becomes F.
        QTest::newRow("view group A") << 12 << int(E::ORVCHANNEL_VIEWGROUP) << 0 << 0 << false << "VGA" << "VGA"
                                      << "View A" << "View A";
        QTest::newRow("view group F") << 12 << int(E::ORVCHANNEL_VIEWGROUP) << 5 << 0 << false << "VGF" << "VGF"
                                      << "View F" << "View F";
        // From here on the kinds have no short name and answer with an empty string. The solo row
        // at the end has no name of either sort.
        QTest::newRow("XLR") << 12 << int(E::ORVCHANNEL_XLR) << 9 << 0 << false << "" << "" << "XLR 10" << "XLR 10";
        QTest::newRow("monitor output L") << 12 << int(E::ORVCHANNEL_HEADPHONE) << 0 << 0 << false << "" << ""
                                          << "Monitor L" << "Monitor L";
        QTest::newRow("monitor output R") << 12 << int(E::ORVCHANNEL_HEADPHONE) << 1 << 0 << false << "" << ""
                                          << "Monitor R" << "Monitor R";
        QTest::newRow("AES") << 12 << int(E::ORVCHANNEL_AES) << 0 << 0 << false << "" << "" << "AES 1" << "AES 1";
        QTest::newRow("USB") << 12 << int(E::ORVCHANNEL_IPAD_USB) << 3 << 0 << false << "" << "" << "USB 4" << "USB 4";
        QTest::newRow("Dante") << 12 << int(E::ORVCHANNEL_DANTE) << 0 << 0 << false << "" << "" << "Dante 1"
                               << "Dante 1";
        QTest::newRow("control routing") << 12 << int(E::ORVCHANNEL_ORVCS_ROUTING) << 0 << 0 << false << "" << ""
                                         << "Jessop Routing" << "Jessop Routing";
        QTest::newRow("all routing") << 12 << int(E::ORVCHANNEL_ROUTING) << 0 << 0 << false << "" << ""
                                     << "All Routing" << "All Routing";
        QTest::newRow("solo") << 12 << int(E::ORVCHANNEL_SOLO) << 0 << 0 << false << "" << "" << "" << "";
    }
    // Also reads name and shortName as properties, because QML binds to them by name and has to
    // see the same text as the C++ getters.
    void names()
    {
        QFETCH(int, model);
        QFETCH(int, kind);
        QFETCH(int, instance);
        QFETCH(int, side);
        QFETCH(bool, linkPartner);
        QFETCH(QString, shortName);
        QFETCH(QString, unlinkedShortName);
        QFETCH(QString, defaultName);
        QFETCH(QString, name);

        DevicePtr device = deviceFor(model);
        Channel *channel = channelOf(device.get(), kind, instance, side);
        // Guards setLink(), which needs a link parameter. The channel's own parameter is switched
        // off first and the partner's carries the wanted state, so a linked row shows that the
        // name reacts to the other side's parameter too.
        if (channel->isLinkable()) {
            // Returns start linked; every row sets the pair's state.
            setLink(channel, false);
            setLink(channel->linkChannel(), linkPartner);
        }
        QCOMPARE(channel->shortName(), shortName);
        QCOMPARE(channel->unlinkedShortName(), unlinkedShortName);
        QCOMPARE(channel->getExplicitShortName(), unlinkedShortName);
        QCOMPARE(channel->defaultName(), defaultName);
        QCOMPARE(channel->getExplicitDefaultName(), defaultName);
        QCOMPARE(channel->name(), name);
        QCOMPARE(channel->property("name").toString(), name);
        QCOMPARE(channel->property("shortName").toString(), shortName);
        // For a linked pair without a user name, linkedDefaultName() is the name shown. Kinds that
        // cannot be paired by the user fall back to the plain default name. Unlinked channels of
        // the five kinds listed are left unchecked.
        if (linkPartner)
            QCOMPARE(channel->linkedDefaultName(), name);
        else if (!QList<int> { E::ORVCHANNEL_INPUT, E::ORVCHANNEL_IPADIN, E::ORVCHANNEL_SUBGROUP,
                               E::ORVCHANNEL_AUX, E::ORVCHANNEL_MATRIX }.contains(kind))
            QCOMPARE(channel->linkedDefaultName(), defaultName);
    }

    // Instance 2 is input 3 and instance 3 its right-hand partner. When only the right one of a
    // linked pair is named "Keys R", matrixName() answers "Ch 4": it looks for the left channel's
    // user name, finds none and falls back to the right channel's own default, not to "Ch 3-4".
    void userNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("matrixName"); // with the user name set on this channel
        const int I = E::ORVCHANNEL_INPUT;
        QTest::newRow("input") << I << 2 << false << "Kick" << "Kick";
        QTest::newRow("linked input, left named") << I << 2 << true << "Keys" << "Keys";
        QTest::newRow("linked input, right named") << I << 3 << true << "Keys R" << "Ch 4";
        QTest::newRow("aux") << int(E::ORVCHANNEL_AUX) << 0 << false << "Wedge" << "Wedge";
        QTest::newRow("main") << int(E::ORVCHANNEL_MAINOUT) << 0 << false << "PA" << "PA";
        QTest::newRow("mute group") << int(E::ORVCHANNEL_MUTEGROUP) << 1 << false << "Band" << "Band";
        QTest::newRow("view group") << int(E::ORVCHANNEL_VIEWGROUP) << 1 << false << "Drums" << "Drums";
        QTest::newRow("effects return") << int(E::ORVCHANNEL_FXRETURN) << 1 << false << "Plate" << "Plate";
    }
    // Sets a user name and clears it again, checking at each step the name shown, the stored value
    // and the signals. Clearing has to bring back exactly the name the channel would have without
    // one.
    void userNames()
    {
        QFETCH(int, kind);
        QFETCH(int, instance);
        QFETCH(bool, linked);
        QFETCH(QString, userName);
        QFETCH(QString, matrixName);

        DevicePtr device = deviceFor(12);
        Channel *channel = channelOf(device.get(), kind, instance);
        // Taken before linking, so it holds the unlinked name. A linked row ends on
        // linkedDefaultName() instead: input 3 starts as "Ch 3" and returns to "Ch 3-4".
        const QString defaultName = channel->name();
        if (linked)
            setLink(channel->leftChannel(), true);
        const Parameter *nameParameter = channel->nameParameter();
        QVERIFY(nameParameter);
        // Asking a second time has to give the same object, since views keep the pointer and
        // listen to its changes.
        QCOMPARE(channel->nameParameter(), nameParameter);
        QVERIFY(channel->nameIsDefault());

        QSignalSpy nameSignals(channel, &Channel::nameChanged);
        QSignalSpy userNameSignals(channel, &Channel::explicitUserNameChanged);
        // The partner announces a name change in every row, linked or not. It also means that
        // linkChannel() has to return an object for each kind in the table, mute groups and view
        // groups included.
        QSignalSpy partnerNameSignals(channel->linkChannel(), &Channel::nameChanged);
        reportName(channel, userName);
        QCOMPARE(channel->name(), userName);
        QCOMPARE(channel->getExplicitUserName(), userName);
        QCOMPARE(channel->getNameParameterValue(), userName);
        QVERIFY(!channel->nameIsDefault());
        QCOMPARE(channel->matrixName(), matrixName);
        QCOMPARE(nameSignals.count(), 1);
        QCOMPARE(userNameSignals.count(), 1);
        QCOMPARE(partnerNameSignals.count(), 1);
        // The partner keeps its own (default) name.
        if (linked)
            QVERIFY(channel->linkChannel()->nameIsDefault());

        // An empty name means that there is no user name. The channel falls back to its default,
        // and nameIsDefault() turns true again.
        reportName(channel, QString());
        QVERIFY(channel->nameIsDefault());
        QCOMPARE(channel->name(), linked ? channel->linkedDefaultName() : defaultName);
        // The spy counts both changes, the naming and the clearing, so 2 means exactly one signal
        // for each.
        QCOMPARE(nameSignals.count(), 2);
    }

    // name() and matrixName() treat the right side of a linked pair differently. With aux 5 named
    // "IEM", aux 6 shows "IEM" in matrix views but "Aux 5-6" as its name. Before linking it shows
    // its own default, "Aux 6", in matrix views.
    void linkedRightChannelShowsLeftUserNameInMatrixViews()
    {
        DevicePtr device = deviceFor(12);
        Channel *left = channelOf(device.get(), E::ORVCHANNEL_AUX, 4);
        Channel *right = channelOf(device.get(), E::ORVCHANNEL_AUX, 5);
        reportName(left, QStringLiteral("IEM"));
        QCOMPARE(right->matrixName(), QStringLiteral("Aux 6"));
        setLink(right, true);
        QCOMPARE(right->matrixName(), QStringLiteral("IEM"));
        QCOMPARE(right->name(), QStringLiteral("Aux 5-6"));
        QCOMPARE(left->name(), QStringLiteral("IEM"));
    }

    // Some kinds have no name parameter. Reading the user name then gives an empty string, and
    // name() falls back to the default.
    void nameParameterOfKindsWithoutOne()
    {
        DevicePtr device = deviceFor(12);
        Channel *talkback = channelOf(device.get(), E::ORVCHANNEL_TALKBACK, 0);
        QCOMPARE(talkback->nameParameter(), nullptr);
        QVERIFY(talkback->getExplicitUserName().isEmpty());
        QCOMPARE(talkback->name(), QStringLiteral("Talkback"));
    }

    // Checks the order of the signals sent on a link change, then how access limits carry over
    // between the two sides while linked and after unlinking.
    void linkChangeSignals()
    {
        DevicePtr device = deviceFor(12);
        Channel *left = channelOf(device.get(), E::ORVCHANNEL_AUX, 0);
        Channel *right = channelOf(device.get(), E::ORVCHANNEL_AUX, 1);
        QStringList order;
        connect(right, &Channel::isLinkedChanged, this, [&order] { order << "linked"; });
        connect(right, &Channel::nameChanged, this, [&order] { order << "name"; });
        connect(right, &Channel::shortNameChanged, this, [&order] { order << "short"; });
        connect(right, &Channel::isAccessLimitedChanged, this, [&order] { order << "limited"; });

        setLink(left, true);
        // setLink() changes the value silently, so the reaction is started by hand. It runs on the
        // right channel although the left one's parameter changed, as either side's parameter
        // decides the state of both.
        right->handleLinkedChanged();
        // The link signal comes first and the signals for what depends on it follow. A listener
        // that keeps its own copy of the link state has already updated it when the new name
        // arrives.
        QCOMPARE(order, (QStringList { "linked", "name", "short", "limited" }));

        // While linked, the partner's limit limits this channel too.
        QSignalSpy limited(right, &Channel::isAccessLimitedChanged);
        // aux(0) is the limit of the left channel, while the spy sits on the right one. Switching
        // it on and off again has to be reported both times, giving counts of 1 and then 2.
        AccessLimits::singleton()->aux(0)->setEnabled(true);
        QCOMPARE(limited.count(), 1);
        QVERIFY(right->isAccessLimited());
        AccessLimits::singleton()->aux(0)->setEnabled(false);
        QCOMPARE(limited.count(), 2);

        setLink(left, false);
        right->handleLinkedChanged();
        // handleLinkedChanged() emits isAccessLimitedChanged itself, as the order list above
        // shows. Without clearing the spy here, the check for 0 below would count that signal.
        limited.clear();
        AccessLimits::singleton()->aux(0)->setEnabled(true);
        QCOMPARE(limited.count(), 0);
        QVERIFY(!right->isAccessLimited());
        // Its own limit still reports.
        AccessLimits::singleton()->aux(1)->setEnabled(true);
        QCOMPARE(limited.count(), 1);
        QVERIFY(right->isAccessLimited());
    }

    // Limits are named from one, so subgroup instance 2 belongs to "Subgroup 3". Effects sends and
    // returns share the single "FX" limit whatever their instance. The matrix row finds "Matrix 1"
    // on a model without matrices, so finding a limit does not require a valid channel. Aux
    // instance 14 has none.
    void ownAccessLimit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::addColumn<QString>("limit"); // empty: none
        QTest::newRow("input") << int(E::ORVCHANNEL_INPUT) << 0 << QString();
        QTest::newRow("effects send") << int(E::ORVCHANNEL_FXSEND) << 1 << "FX";
        QTest::newRow("effects return") << int(E::ORVCHANNEL_FXRETURN) << 1 << "FX";
        QTest::newRow("subgroup") << int(E::ORVCHANNEL_SUBGROUP) << 2 << "Subgroup 3";
        QTest::newRow("aux") << int(E::ORVCHANNEL_AUX) << 0 << "Aux 1";
        QTest::newRow("VCA") << int(E::ORVCHANNEL_VCA) << 5 << "VCA 6";
        QTest::newRow("matrix") << int(E::ORVCHANNEL_MATRIX) << 0 << "Matrix 1";
        QTest::newRow("main") << int(E::ORVCHANNEL_MAINOUT) << 0 << "LR";
        QTest::newRow("mute group") << int(E::ORVCHANNEL_MUTEGROUP) << 0 << QString();
        QTest::newRow("view group") << int(E::ORVCHANNEL_VIEWGROUP) << 0 << QString();
        QTest::newRow("aux beyond the limits") << int(E::ORVCHANNEL_AUX) << 14 << QString();
    }
    // Compares by limit name, with an empty string standing for a null limit. The rest of the test
    // needs a limit to switch on, so rows without one end early.
    void ownAccessLimit()
    {
        QFETCH(int, kind);
        QFETCH(int, instance);
        QFETCH(QString, limit);
        DevicePtr device = deviceFor(12);
        Channel *channel = channelOf(device.get(), kind, instance);
        AccessLimit *own = channel->getAccessLimit();
        QCOMPARE(own ? own->name() : QString(), limit);
        if (!own)
            return;
        QSignalSpy limited(channel, &Channel::isAccessLimitedChanged);
        own->setEnabled(true);
        QVERIFY(channel->isAccessLimited());
        QVERIFY(channel->property("isAccessLimited").toBool());
        QCOMPARE(limited.count(), 1);
    }

    // Each row names a master, a channel and how far the relevant level lies above its minimum.
    // The offsets 0.04 and 0.06 bracket the threshold: the first leaves the channel out, the
    // second makes it a member. A level exactly at its minimum is always out, if the level decides
    // at all.
    void membersOnly_data()
    {
        QTest::addColumn<int>("masterKind");
        QTest::addColumn<int>("masterInstance");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::addColumn<double>("offset"); // level above its minimum; negative: left as it is
        QTest::addColumn<bool>("member");
        const int A = E::ORVCHANNEL_AUX, FS = E::ORVCHANNEL_FXSEND, L = E::ORVCHANNEL_MAINOUT,
                  I = E::ORVCHANNEL_INPUT;
        QTest::newRow("aux send at minimum") << A << 2 << I << 0 << 0.0 << false;
        QTest::newRow("aux send just below the rule") << A << 2 << I << 0 << 0.04 << false;
        QTest::newRow("aux send just above the rule") << A << 2 << I << 0 << 0.06 << true;
        QTest::newRow("return under an aux") << A << 0 << int(E::ORVCHANNEL_IPADIN) << 1 << 0.06 << true;
        // For always-stereo channels too, it is the send to the aux that counts and not their own
        // fader.
        QTest::newRow("effects return under an aux") << A << 0 << int(E::ORVCHANNEL_FXRETURN) << 1 << 0.04 << false;
        // A negative offset leaves all levels alone, because the channel has no send to this
        // master that could be raised. A subgroup or VCA without a send is left out of an aux mix,
        // but the talkback row further down stays in.
        QTest::newRow("subgroup under an aux") << A << 0 << int(E::ORVCHANNEL_SUBGROUP) << 0 << -1.0 << false;
        QTest::newRow("VCA under an aux") << A << 0 << int(E::ORVCHANNEL_VCA) << 0 << -1.0 << false;
        // An aux has no send to another aux, so its own fader is the level that decides.
        QTest::newRow("aux under an aux, own fader up") << A << 0 << A << 1 << 0.06 << true;
        QTest::newRow("effects send level") << FS << 1 << I << 3 << 0.06 << true;
        QTest::newRow("effects send level at minimum") << FS << 1 << I << 3 << 0.0 << false;
        QTest::newRow("effects return under an effects send") << FS << 0 << int(E::ORVCHANNEL_FXRETURN) << 0 << -1.0
                                                              << false;
        QTest::newRow("talkback without a send") << A << 0 << int(E::ORVCHANNEL_TALKBACK) << 0 << -1.0 << true;
        // A VCA stays in the main mix even with its fader at the minimum, where an input in the
        // same position drops out. Under a subgroup the level has no influence either: the last
        // row is a member at 0.0.
        QTest::newRow("VCA under the main") << L << 0 << int(E::ORVCHANNEL_VCA) << 0 << 0.0 << true;
        QTest::newRow("input fader down under the main") << L << 0 << I << 0 << 0.0 << false;
        QTest::newRow("input fader up under the main") << L << 0 << I << 0 << 0.06 << true;
        QTest::newRow("under a subgroup") << int(E::ORVCHANNEL_SUBGROUP) << 0 << I << 0 << 0.0 << true;
    }
    // isInMembersOnly() takes no argument and reads the master from the presenter, so the master
    // has to be set before the channel is asked.
    void membersOnly()
    {
        QFETCH(int, masterKind);
        QFETCH(int, masterInstance);
        QFETCH(int, kind);
        QFETCH(int, instance);
        QFETCH(double, offset);
        QFETCH(bool, member);

        DevicePtr device = deviceFor(12);
        Channel *master = channelOf(device.get(), masterKind, masterInstance);
        device->presenter()->setMasterChannel(master);
        QCOMPARE(device->presenter()->getMasterChannel(), master);
        Channel *channel = channelOf(device.get(), kind, instance);
        if (offset >= 0) {
            // The level to move depends on the master: the send for an aux or effects send, the
            // channel's own fader under the main output. Asking the channel itself keeps the test
            // on the same parameter the rule looks at.
            Parameter *level = channel->faderParameterForMasterChannel(master);
            QVERIFY(level);
            setAboveMinimum(level, offset);
        }
        QCOMPARE(channel->isInMembersOnly(), member);
    }

    // An index of -1 means no colour and gives the default of the kind, for instance 0xAAAAAA for
    // inputs; 0 and above pick from the palette. Channels without a colour parameter give an
    // invalid QColor. Expected palette colours are read from the palette, so the table follows
    // changes to it.
    void colours_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index"); // value of the colour index parameter
        QTest::addColumn<QColor>("colour");
        OrvDeviceColors *palette = OrvDeviceColors::singleton();
        QTest::newRow("input without colour") << int(E::ORVCHANNEL_INPUT) << -1 << QColor(0xAAAAAA);
        QTest::newRow("aux without colour") << int(E::ORVCHANNEL_AUX) << -1 << QColor(0x2D2D2D);
        QTest::newRow("subgroup without colour") << int(E::ORVCHANNEL_SUBGROUP) << -1 << QColor(0x646464);
        QTest::newRow("VCA without colour") << int(E::ORVCHANNEL_VCA) << -1 << QColor(0x646464);
        QTest::newRow("main without colour") << int(E::ORVCHANNEL_MAINOUT) << -1 << QColor(0x2D2D2D);
        QTest::newRow("effects send without colour") << int(E::ORVCHANNEL_FXSEND) << -1 << QColor(0x2D2D2D);
        QTest::newRow("input colour 3") << int(E::ORVCHANNEL_INPUT) << 3 << palette->colorAtIndex(3);
        QTest::newRow("return last colour") << int(E::ORVCHANNEL_IPADIN) << palette->numberOfColors() - 1
                                            << palette->colorAtIndex(palette->numberOfColors() - 1);
        QTest::newRow("matrix: not on this model") << int(E::ORVCHANNEL_MATRIX) << 0 << QColor();
        QTest::newRow("talkback: no colour") << int(E::ORVCHANNEL_TALKBACK) << 0 << QColor();
    }
    // Two rows have no colour parameter and skip the setting step. Where there is one, the value
    // is read back first, so a value altered by the parameter's range shows up there and not as a
    // wrong colour.
    void colours()
    {
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(QColor, colour);
        DevicePtr device = deviceFor(12);
        Channel *channel = channelOf(device.get(), kind, 0);
        if (Parameter *p = channel->colorIndexParameter()) {
            p->setLocalValue(index, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            QCOMPARE(p->getValue().toInt(), index);
        }
        QCOMPARE(channel->getBackgroundColor(), colour);
    }

    // getDefaultBackgroundColor() depends on the kind alone. It answers for a matrix on a model
    // that has none, while getBackgroundColor() gives an invalid colour for the same channel.
    void defaultColoursOfMatrices()
    {
        DevicePtr device = deviceFor(12);
        QCOMPARE(channelOf(device.get(), E::ORVCHANNEL_MATRIX, 0)->getDefaultBackgroundColor(), QColor(0x0F0F0F));
        QCOMPARE(channelOf(device.get(), E::ORVCHANNEL_XLR, 0)->getDefaultBackgroundColor(), QColor(0xAAAAAA));
    }

    // A choice outside the palette is stored as -1, no colour, and is not moved to the nearest
    // valid entry. With n colours the valid choices are 0 to n - 1, so n is the first that clears.
    void colourFromPalette_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("stored");
        const int count = OrvDeviceColors::singleton()->numberOfColors();
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("last") << count - 1 << count - 1;
        QTest::newRow("negative") << -5 << -1;
        QTest::newRow("beyond the palette") << count << -1;
    }
    void colourFromPalette()
    {
        QFETCH(int, choice);
        QFETCH(int, stored);
        DevicePtr device = deviceFor(11);
        Channel *aux = channelOf(device.get(), E::ORVCHANNEL_AUX, 1);
        Parameter *p = aux->colorIndexParameter();
        // Starts from a colour that is neither 0 nor -1, so a stored 0 or -1 must come from the
        // call under test. The spy is created afterwards and does not count this first edit.
        p->setLocalValue(5, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        QSignalSpy sent(p, &Parameter::valueReadyToBeSent);
        aux->setColorFromColorPaletteIndex(choice);
        QCOMPARE(p->getValue().toInt(), stored);
        QCOMPARE(sent.count(), 1); // travels to the mixer as a user edit
    }

    // One number covers both sorts of picture. 0 means none, 1 to 64 are user images at index
    // value - 1, and from 1000 on they are icons at index value - 1000. So 64 gives "user:63" and
    // 1005 gives "icon:5". User images belong to a show, and without one the path is empty.
    void imagePath_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("withShow");
        QTest::addColumn<QString>("path");
        QTest::newRow("no picture") << 0 << true << "";
        QTest::newRow("first icon") << 1000 << true << "icon:0";
        QTest::newRow("icon 5") << 1005 << true << "icon:5";
        QTest::newRow("first user image") << 1 << true << "user:0";
        QTest::newRow("last user image") << 64 << true << "user:63";
        QTest::newRow("user image without a show") << 1 << false << "";
    }
    void imagePath()
    {
        QFETCH(int, value);
        QFETCH(bool, withShow);
        QFETCH(QString, path);
        // Uses the member and not a local mixer, because the current-device provider returns
        // m_device. The show has to be set on that same mixer to be found.
        m_device = deviceFor(12);
        if (withShow)
            m_device->setCurrentShow(new Show(m_device.get()));
        Channel *channel = channelOf(m_device.get(), E::ORVCHANNEL_INPUT, 0);
        Parameter *image = channel->imageIndexParameter();
        QVERIFY(image);
        image->setLocalValue(value, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        QCOMPARE(image->getValue().toInt(), value);
        QCOMPARE(channel->getImagePath(), path);
        QVERIFY(channelOf(m_device.get(), E::ORVCHANNEL_TALKBACK, 0)->getImagePath().isEmpty());
    }

    // Each row gives what is dropped on the strip and the value that ends up in a parameter. Icon
    // n is stored as 1000 + n and show image n as n + 1, the numbering that imagePath reads. The
    // clearing choices are "None" for names, -1 for show images and the last icon, which stores 0
    // and not 1000 + its index.
    void quickAssign_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("target"); // the parameter that changes
        QTest::addColumn<QVariant>("stored");
        const int lastIcon = OrvDeviceIcons::singleton()->iconCount() - 1;
        QTest::newRow("name") << int(Channel::QuickAssignName) << QVariant("Kick") << false << "name" << QVariant("Kick");
        QTest::newRow("name None clears") << int(Channel::QuickAssignName) << QVariant("None") << false << "name" << QVariant("");
        QTest::newRow("first icon") << int(Channel::QuickAssignIcon) << QVariant(0) << false << "image" << QVariant(1000);
        QTest::newRow("icon 5") << int(Channel::QuickAssignIcon) << QVariant(5) << false << "image" << QVariant(1005);
        QTest::newRow("last icon clears") << int(Channel::QuickAssignIcon) << QVariant(lastIcon) << false << "image" << QVariant(0);
        QTest::newRow("icon on a linked pair") << int(Channel::QuickAssignIcon) << QVariant(5) << true << "image" << QVariant(1005);
        QTest::newRow("colour") << int(Channel::QuickAssignColour) << QVariant(3) << false << "colour" << QVariant(3);
        QTest::newRow("first show image") << int(Channel::QuickAssignShowImage) << QVariant(0) << false << "image" << QVariant(1);
        QTest::newRow("show image None clears") << int(Channel::QuickAssignShowImage) << QVariant(-1) << false << "image" << QVariant(0);
        QTest::newRow("show image on a linked pair") << int(Channel::QuickAssignShowImage) << QVariant(2) << true << "image" << QVariant(3);
        QTest::newRow("name on a linked pair") << int(Channel::QuickAssignName) << QVariant("Keys") << true << "name" << QVariant("Keys");
    }
    // The tile lands on the right strip of inputs 5-6; a linked pair's
    // picture is the left channel's, its name the strip's own.
    void quickAssign()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(bool, linked);
        QFETCH(QString, target);
        QFETCH(QVariant, stored);
        DevicePtr device = deviceFor(12);
        Channel *left = channelOf(device.get(), E::ORVCHANNEL_INPUT, 4);
        Channel *right = channelOf(device.get(), E::ORVCHANNEL_INPUT, 5);
        setLink(left, linked);
        QCOMPARE(right->isLinked(), linked);
        // Both strips start with the same picture and name, so that a change landing on the wrong
        // one is visible. Without the start values a wrongly written strip could look the same as
        // an untouched one.
        for (Channel *c : {left, right}) {
            c->imageIndexParameter()->setLocalValue(7, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            reportName(c, QStringLiteral("Old"));
        }
        right->applyQuickAssign(Channel::QuickAssign(kind), value);
        // Only pictures move to the left channel, and only while linked. For the linked row "name"
        // the right strip stays the owner, because each side keeps its own name.
        Channel *owner = target == QLatin1String("image") && linked ? left : right;
        Channel *other = owner == left ? right : left;
        const Parameter *changed = target == QLatin1String("name") ? owner->nameParameter()
                           : target == QLatin1String("image") ? owner->imageIndexParameter()
                                                             : owner->colorIndexParameter();
        // Compares as text because the column holds strings for names and numbers for pictures and
        // colours.
        QCOMPARE(changed->getValue().toString(), stored.toString());
        // The other strip must keep its picture and name in every row. For a linked icon this
        // means that the right channel still holds 7, although the tile was dropped on it.
        QCOMPARE(other->imageIndexParameter()->getValue().toInt(), 7);
        QCOMPARE(other->nameParameter()->getValue().toString(), QStringLiteral("Old"));
    }

    // Each kind has a base number to which the zero-based instance is added: input 3 gives 4000 +
    // 3 = 4003 and aux 5 gives 13000 + 5 = 13005. The side does not count, so all three forms of
    // the main output give 10000. Effects sends and VCAs have no source and give 0.
    void rtaSource_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("source");
        QTest::newRow("input") << int(E::ORVCHANNEL_INPUT) << 3 << 0 << 4003;
        QTest::newRow("return") << int(E::ORVCHANNEL_IPADIN) << 1 << 0 << 5001;
        QTest::newRow("effects return") << int(E::ORVCHANNEL_FXRETURN) << 2 << 1 << 7002;
        QTest::newRow("subgroup") << int(E::ORVCHANNEL_SUBGROUP) << 1 << 0 << 12001;
        QTest::newRow("aux") << int(E::ORVCHANNEL_AUX) << 5 << 0 << 13005;
        QTest::newRow("matrix") << int(E::ORVCHANNEL_MATRIX) << 0 << 0 << 14000;
        for (int side : { 0, 1, 2 })
            QTest::addRow("main side %d", side) << int(E::ORVCHANNEL_MAINOUT) << 0 << side << 10000;
        QTest::newRow("effects send") << int(E::ORVCHANNEL_FXSEND) << 0 << 0 << 0;
        QTest::newRow("VCA") << int(E::ORVCHANNEL_VCA) << 0 << 0 << 0;
    }
    void rtaSource()
    {
        QFETCH(int, kind);
        QFETCH(int, instance);
        QFETCH(int, side);
        QFETCH(int, source);
        DevicePtr device = deviceFor(12);
        QCOMPARE(channelOf(device.get(), kind, instance, side)->routingSourceForRta(), source);
    }

    // The two texts count differently: description() prints the zero-based instance,
    // accessibilityText() adds one, so aux instance 2 reads "number 3". The type numbers are the
    // enum's values, so renumbering the enum breaks these rows.
    void texts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("accessibility");
        QTest::newRow("aux") << int(E::ORVCHANNEL_AUX) << 2 << "CHANNEL: type = 6 | instance = 2"
                             << "Aux Channel, number 3";
        QTest::newRow("input") << int(E::ORVCHANNEL_INPUT) << 0 << "CHANNEL: type = 1 | instance = 0"
                               << "Input Channel, number 1";
        QTest::newRow("subgroup, a master kind") << int(E::ORVCHANNEL_SUBGROUP) << 3
                                                 << "CHANNEL: type = 5 | instance = 3" << "Subgroup Channel, number 4";
        // An effects send gets the general word "Master", whereas the subgroup above, also a
        // master, has a word of its own.
        QTest::newRow("effects send, a master kind") << int(E::ORVCHANNEL_FXSEND) << 0
                                                     << "CHANNEL: type = 3 | instance = 0" << "Master Channel, number 1";
        QTest::newRow("return") << int(E::ORVCHANNEL_IPADIN) << 1 << "CHANNEL: type = 2 | instance = 1"
                                << "iPad Input Channel, number 2";
        QTest::newRow("view group") << int(E::ORVCHANNEL_VIEWGROUP) << 0 << "CHANNEL: type = 20 | instance = 0"
                                    << "View Group Channel, number 1";
        QTest::newRow("main") << int(E::ORVCHANNEL_MAINOUT) << 0 << "CHANNEL: type = 15 | instance = 0"
                              << "Mainout Channel, number 1";
        QTest::newRow("invalid") << int(E::ORVCHANNEL_INVALID) << 0 << "CHANNEL: type = -1 | instance = 0"
                                 << "Invalid Channel, number 1";
        // A kind without a word of its own is described by its type number and does not end up
        // with an empty text.
        QTest::newRow("null") << int(E::ORVCHANNEL_NULL) << 0 << "CHANNEL: type = 0 | instance = 0"
                              << "Unknown type 0 Channel, number 1";
        QTest::newRow("fence") << int(E::ORVCHANNEL_FENCE) << 0 << "CHANNEL: type = 27 | instance = 0"
                               << "Fence Channel, number 1";
    }
    void texts()
    {
        QFETCH(int, kind);
        QFETCH(int, instance);
        QFETCH(QString, description);
        QFETCH(QString, accessibility);
        DevicePtr device = deviceFor(12);
        Channel *channel = channelOf(device.get(), kind, instance);
        QCOMPARE(channel->description(), description);
        QCOMPARE(channel->accessibilityText(), accessibility);
    }

    // A source from 1000 on names a preamp by its zero-based index: 1007 is index 7, the eighth.
    // Sources in other ranges, and 0, have no preamp. The rows use both the A and the B side.
    void preampChannel_data()
    {
        QTest::addColumn<bool>("selectA");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("preamp"); // -1: none
        QTest::newRow("A, preamp 8") << true << 1007 << 7;
        QTest::newRow("B, preamp 1") << false << 1000 << 0;
        QTest::newRow("post-DSP input") << true << 4000 << -1;
        QTest::newRow("oscillator") << false << 17000 << -1;
        QTest::newRow("nothing") << true << 0 << -1;
    }
    // The result is the input channel with the preamp's number, not the channel that was asked.
    // Input instance 3 routed to 1007 answers with input(7).
    void preampChannel()
    {
        QFETCH(bool, selectA);
        QFETCH(int, source);
        QFETCH(int, preamp);
        DevicePtr device = deviceFor(12);
        Channel *channel = channelOf(device.get(), E::ORVCHANNEL_INPUT, 3);
        channel->inputRoutingABSelectParameter()->setLocalValue(selectA, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        Parameter *used = selectA ? channel->inputRoutingASourceParameter() : channel->inputRoutingBSourceParameter();
        Parameter *other = selectA ? channel->inputRoutingBSourceParameter() : channel->inputRoutingASourceParameter();
        used->setLocalValue(source, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        // The side not in use gets a valid preamp source. If the wrong side were read, the answer
        // would be input(1), which no row expects, so even the rows expecting null would fail.
        other->setLocalValue(1001, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        QCOMPARE(used->getValue().toInt(), source);
        QCOMPARE(channel->preampChannel(), preamp < 0 ? nullptr : device->channelModel()->input(preamp));
        QCOMPARE(channelOf(device.get(), E::ORVCHANNEL_AUX, 0)->preampChannel(), nullptr);
    }

    // Effects sends and returns are paired by instance. An input also answers fxSendChannel() with
    // the send of its own instance number, but has no effects return.
    void relatedEffectsChannels()
    {
        DevicePtr device = deviceFor(11);
        Channel *send = channelOf(device.get(), E::ORVCHANNEL_FXSEND, 2);
        QCOMPARE(send->fxReturnChannel(), channelOf(device.get(), E::ORVCHANNEL_FXRETURN, 2));
        QCOMPARE(send->fxSendChannel(), send);
        QCOMPARE(channelOf(device.get(), E::ORVCHANNEL_INPUT, 1)->fxReturnChannel(), nullptr);
        QCOMPARE(channelOf(device.get(), E::ORVCHANNEL_INPUT, 1)->fxSendChannel(),
                 channelOf(device.get(), E::ORVCHANNEL_FXSEND, 1));
        // The effect type is held once, by the return. The send gives out that same parameter
        // object, so a change made through either is seen by both.
        QCOMPARE(send->fxTypeidParameter(), channelOf(device.get(), E::ORVCHANNEL_FXRETURN, 2)->fxTypeidParameter());
    }

    // The list operations keep the order and fixed positions the views index.
    void lists_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("instance");
        QTest::addColumn<int>("side");
        // Nine kinds have one row and the two stereo kinds three, which makes 15 rows per model
        // and 30 in all. Instance 1 is used where possible, since an operation that ignored the
        // instance would pass with 0. Main and talkback exist once and use 0.
        for (int model : { 11, 12 }) {
            for (int kind : { int(E::ORVCHANNEL_INPUT), int(E::ORVCHANNEL_IPADIN), int(E::ORVCHANNEL_FXSEND),
                              int(E::ORVCHANNEL_FXRETURN), int(E::ORVCHANNEL_SUBGROUP), int(E::ORVCHANNEL_AUX),
                              int(E::ORVCHANNEL_VCA), int(E::ORVCHANNEL_MATRIX), int(E::ORVCHANNEL_TALKBACK),
                              int(E::ORVCHANNEL_MAINOUT), int(E::ORVCHANNEL_MUTEGROUP) }) {
                const bool stereo = kind == E::ORVCHANNEL_MAINOUT || kind == E::ORVCHANNEL_FXRETURN;
                for (int side : stereo ? QList<int> { 0, 1, 2 } : QList<int> { 0 })
                    QTest::addRow("%d kind %d side %d", model, kind, side) << model << kind
                                                                 << (kind == E::ORVCHANNEL_MAINOUT || kind == E::ORVCHANNEL_TALKBACK ? 0 : 1)
                                                                 << side;
            }
        }
    }
    // Checks each list against the matching single operation called index by index, so the two
    // ways to a parameter cannot drift apart. Kinds without a feature are included: their lists
    // have to be empty.
    void lists()
    {
        QFETCH(int, model);
        QFETCH(int, kind);
        QFETCH(int, instance);
        QFETCH(int, side);
        DevicePtr device = deviceFor(model);
        OrvDeviceChannelModel *channels = device->channelModel();
        Channel *c = channelOf(device.get(), kind, instance, side);
        const int auxes = channels->numberOfAuxes(), fx = channels->numberOfFxRoutingSends(),
                  matrices = channels->numberOfMatrixes();

        QCOMPARE(addresses(c->eqTypeParameters()),
                 addresses(keep(4, [c](int b) { return c->eqTypeParameter(b); })));
        QCOMPARE(addresses(c->eqFrequencyParameters()),
                 addresses(keep(4, [c](int b) { return c->eqFrequencyParameter(b); })));
        QCOMPARE(addresses(c->eqGainParameters()), addresses(keep(4, [c](int b) { return c->eqGainParameter(b); })));
        QCOMPARE(addresses(c->eqQParameters()), addresses(keep(4, [c](int b) { return c->eqQParameter(b); })));
        // Only two of the four bands have a type, while all four have a gain. A position in the
        // type list is therefore not the band number.
        QCOMPARE(c->eqTypeParameters().size(), c->hasParametricEqualizer() ? 2 : 0);
        QCOMPARE(c->eqGainParameters().size(), c->hasParametricEqualizer() ? 4 : 0);
        QCOMPARE(c->geqGainParameters().size(), c->hasGraphicEqualizer() ? 31 : 0);
        // Valid graphic equalizer bands are 0 to 30. One past the end and -1 both have to answer
        // null, and likewise for the parametric bands 0 to 3.
        QCOMPARE(c->geqGainParameter(31), nullptr);
        QCOMPARE(c->geqGainParameter(-1), nullptr);
        QCOMPARE(c->eqFrequencyParameter(4), nullptr);
        QCOMPARE(c->eqFrequencyParameter(-1), nullptr);

        QCOMPARE(addresses(c->auxSendFaderParameters()),
                 addresses(keep(auxes, [c](int n) { return c->auxsendFaderParameter(n); })));
        QCOMPARE(addresses(c->auxSendMuteParameters()),
                 addresses(keep(auxes, [c](int n) { return c->auxsendMuteParameter(n); })));
        QCOMPARE(addresses(c->auxSendPanOrBalParameters()),
                 addresses(keep(auxes, [c](int n) { return c->auxsendPanOrBalParameter(n); })));
        QCOMPARE(addresses(c->fxSendFaderParameters()),
                 addresses(keep(fx, [c](int n) { return c->fxsendFaderParameter(n); })));
        QCOMPARE(addresses(c->fxSendMuteParameters()),
                 addresses(keep(fx, [c](int n) { return c->fxsendMuteParameter(n); })));
        QVERIFY(c->matrixFaderParameters().isEmpty() && c->matrixMuteParameters().isEmpty()
                && c->matrixPanOrBalParameters().isEmpty());
        // Neither model has matrices, which is why the matrix lists above can be required to be
        // empty for all kinds.
        QCOMPARE(matrices, 0);
        QCOMPARE(c->hasEffectSend(), c->fxsendFaderParameter(0) != nullptr);

        // Send lists by master kind.
        QCOMPARE(c->sendFaderParametersForMasterChannelType(E::ORVCHANNEL_AUX), c->auxSendFaderParameters());
        QCOMPARE(c->sendFaderParametersForMasterChannelType(E::ORVCHANNEL_FXSEND), c->fxSendFaderParameters());
        QCOMPARE(c->sendMuteParametersForMasterChannelType(E::ORVCHANNEL_AUX), c->auxSendMuteParameters());
        QCOMPARE(c->sendMuteParametersForMasterChannelType(E::ORVCHANNEL_FXSEND), c->fxSendMuteParameters());
        QCOMPARE(c->sendPanOrBalParametersForMasterChannelType(E::ORVCHANNEL_AUX), c->auxSendPanOrBalParameters());
        QVERIFY(c->sendPanOrBalParametersForMasterChannelType(E::ORVCHANNEL_FXSEND).isEmpty());
        QVERIFY(c->sendFaderParametersForMasterChannelType(E::ORVCHANNEL_SUBGROUP).isEmpty());

        // Assignment lists.
        QCOMPARE(c->subGroupAssignParameters(),
                 keep(channels->numberOfSubgroups(), [c](int n) { return c->subGroupAssignParameter(n); }));
        QCOMPARE(c->vcaAssignParameters(), keep(channels->numberOfVcas(), [c](int n) { return c->vcaAssignParameter(n); }));
        QCOMPARE(c->muteGroupAssignParameters(),
                 keep(channels->numberOfMuteGroups(), [c](int n) { return c->muteGroupAssignParameter(n); }));
        QCOMPARE(c->viewGroupAssignParameters(),
                 keep(channels->numberOfViewGroups(), [c](int n) { return c->viewGroupAssignParameter(n); }));
        QCOMPARE(c->numberOfVcaAssignParameters(), c->vcaAssignParameters().size());
        QCOMPARE(c->numberOfSubGroupAssignParameters(), c->subGroupAssignParameters().size());
        QCOMPARE(c->numberOfMuteGroupAssignParameters(), c->muteGroupAssignParameters().size());
        QCOMPARE(c->numberOfViewGroupAssignParameters(), c->viewGroupAssignParameters().size());

        // QML reaches the lists by name.
        QCOMPARE(callList(c, "eqGainParameters()"), c->eqGainParameters());
        QCOMPARE(callList(c, "stripMeterParameters()"), c->stripMeterParameters());
    }

    // Unlike the parameter lists above, the meter lists keep a null entry, written "-", for a
    // meter the channel lacks, so each position keeps its meaning. Strip lists have three entries
    // here. Compressor lists have three for mono kinds and five for stereo ones, even for an
    // effects return, where all five are null.
    void meterListPositions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("side");
        QTest::addColumn<QStringList>("strip");
        QTest::addColumn<QStringList>("comp");
        QTest::addColumn<QStringList>("gate");
        const QStringList none3 { "-", "-", "-" };
        QTest::newRow("input") << int(E::ORVCHANNEL_INPUT) << 0 << QStringList { "inputMeterIn", "inputMeterCompGainreduce", "inputMeterGateGainreduce" }
                               << QStringList { "inputMeterCompIn", "inputMeterCompGainreduce", "inputMeterCompOut" }
                               << QStringList { "inputMeterGateIn", "inputMeterGateGainreduce", "inputMeterGateOut" };
        QTest::newRow("aux") << int(E::ORVCHANNEL_AUX) << 0 << QStringList { "auxMeterOut", "auxMeterCompGainreduce", "-" }
                             << QStringList { "auxMeterCompIn", "auxMeterCompGainreduce", "auxMeterCompOut" } << none3;
        QTest::newRow("effects return") << int(E::ORVCHANNEL_FXRETURN) << 0
                                        << QStringList { "fxreturnMeterPrefader_l", "fxreturnMeterPrefader_r", "-" }
                                        << QStringList { "-", "-", "-", "-", "-" } << none3;
        // The side changes one entry only: the compressor's gain reduction, which is the right one
        // for side 2 and the left one for the whole channel and side 1. The strip list uses the
        // left one for every side.
        for (int side : { 0, 1, 2 })
            QTest::addRow("main side %d", side)
                << int(E::ORVCHANNEL_MAINOUT) << side
                << QStringList { "mainoutMeterOut_l", "mainoutMeterOut_r", "mainoutMeterCompGainreduce_l" }
                << QStringList { "mainoutMeterCompIn_l", "mainoutMeterCompIn_r",
                                 side == 2 ? "mainoutMeterCompGainreduce_r" : "mainoutMeterCompGainreduce_l",
                                 "mainoutMeterCompOut_l", "mainoutMeterCompOut_r" }
                << none3;
        QTest::newRow("effects send") << int(E::ORVCHANNEL_FXSEND) << 0 << QStringList { "fxsendMeterSend", "-", "-" }
                                      << none3 << none3;
    }
    void meterListPositions()
    {
        QFETCH(int, kind);
        QFETCH(int, side);
        QFETCH(QStringList, strip);
        QFETCH(QStringList, comp);
        QFETCH(QStringList, gate);
        DevicePtr device = deviceFor(12);
        OrvDeviceParameterModel *model = device->parameterModel();
        Channel *c = channelOf(device.get(), kind, kind == E::ORVCHANNEL_MAINOUT ? 0 : 1, side);
        // Turns the names into parameters by calling the parameter model directly, bypassing
        // Channel. A "-" becomes a null entry and is not dropped, so the comparison covers length
        // and positions.
        const auto expected = [&](const QStringList &names) {
            ParameterList list;
            for (const QString &name : names)
                list << (name == "-" ? nullptr : callAccessor(model, name + "(i)", c->getInstance(), 0));
            return addresses(list);
        };
        QCOMPARE(addresses(c->stripMeterParameters()), expected(strip));
        QCOMPARE(addresses(c->compMeterParameters()), expected(comp));
        QCOMPARE(addresses(c->gateMeterParameters()), expected(gate));
    }

    // The four text columns say which single operation has to give the same parameter, with "-"
    // for null. Sends exist only towards auxes and effects sends; towards a subgroup, a VCA or the
    // main output the level is the channel's own fader. Aux instance 8 does not exist on this
    // model, so there not even the fader is returned.
    void sendsTowardsAMaster_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("masterKind");
        QTest::addColumn<int>("masterInstance");
        QTest::addColumn<QString>("fader"); // the single operation that answers
        QTest::addColumn<QString>("mute");
        QTest::addColumn<QString>("pan");
        QTest::addColumn<QString>("level"); // faderParameterForMasterChannel
        const int I = E::ORVCHANNEL_INPUT, A = E::ORVCHANNEL_AUX, FS = E::ORVCHANNEL_FXSEND,
                  FR = E::ORVCHANNEL_FXRETURN, S = E::ORVCHANNEL_SUBGROUP, V = E::ORVCHANNEL_VCA,
                  L = E::ORVCHANNEL_MAINOUT, M = E::ORVCHANNEL_MATRIX;
        QTest::newRow("input to aux 4") << I << A << 3 << "auxsend" << "auxsend" << "auxsend" << "auxsend";
        QTest::newRow("input to effects send 2") << I << FS << 1 << "fxsend" << "fxsend" << "-" << "fxsend";
        QTest::newRow("input to aux beyond") << I << A << 8 << "-" << "-" << "-" << "-";
        QTest::newRow("input to subgroup") << I << S << 0 << "-" << "-" << "-" << "fader";
        QTest::newRow("input to VCA") << I << V << 0 << "-" << "-" << "-" << "fader";
        QTest::newRow("input to main") << I << L << 0 << "-" << "-" << "-" << "fader";
        QTest::newRow("input to an effects return") << I << FR << 0 << "-" << "-" << "-" << "-";
        QTest::newRow("input to a matrix") << I << M << 0 << "-" << "-" << "-" << "-";
        QTest::newRow("effects return to aux") << FR << A << 0 << "auxsend" << "auxsend" << "auxsend" << "auxsend";
        QTest::newRow("aux to a matrix") << A << M << 0 << "-" << "-" << "-" << "-";
        QTest::newRow("aux to the main") << A << L << 0 << "-" << "-" << "-" << "fader";
        QTest::newRow("aux to an aux") << A << A << 0 << "-" << "-" << "-" << "fader";
        QTest::newRow("matrix, not on the model") << M << L << 0 << "-" << "-" << "-" << "-";
    }
    void sendsTowardsAMaster()
    {
        QFETCH(int, kind);
        QFETCH(int, masterKind);
        QFETCH(int, masterInstance);
        QFETCH(QString, fader);
        QFETCH(QString, mute);
        QFETCH(QString, pan);
        QFETCH(QString, level);
        DevicePtr device = deviceFor(12);
        Channel *c = channelOf(device.get(), kind, 1);
        Channel *master = channelOf(device.get(), masterKind, masterInstance);
        const int n = masterInstance;
        // Turns a table word into the actual parameter. An effects send has no pan, and any
        // operation other than "fader" would give its mute here, so the table has to keep "-" in
        // the pan column of such rows.
        const auto single = [c, n](const QString &what, const QString &op) -> Parameter * {
            if (what == "auxsend")
                return op == "fader" ? c->auxsendFaderParameter(n) : op == "mute" ? c->auxsendMuteParameter(n)
                                                                                    : c->auxsendPanOrBalParameter(n);
            if (what == "fxsend")
                return op == "fader" ? c->fxsendFaderParameter(n) : c->fxsendMuteParameter(n);
            if (what == "fader")
                return c->faderParameter();
            return nullptr;
        };
        QCOMPARE(c->sendFaderParameterForMasterChannel(master), single(fader, "fader"));
        QCOMPARE(c->sendMuteParameterForMasterChannel(master), single(mute, "mute"));
        QCOMPARE(c->sendPanOrBalParameterForMasterChannel(master), single(pan, "pan"));
        QCOMPARE(c->faderParameterForMasterChannel(master), single(level, "fader"));
        // Guards against two nulls passing as equal: where the table names an operation, the
        // parameter must really exist.
        if (fader != "-")
            QVERIFY(c->sendFaderParameterForMasterChannel(master));
        if (level != "-")
            QVERIFY(c->faderParameterForMasterChannel(master));
    }

    // Without a master, an aux still answers with its own fader, while an input has no level to
    // offer and gives null. The send and assignment lookups have to accept null as well.
    void nullMaster()
    {
        DevicePtr device = deviceFor(11);
        Channel *aux = channelOf(device.get(), E::ORVCHANNEL_AUX, 0);
        Channel *input = channelOf(device.get(), E::ORVCHANNEL_INPUT, 0);
        QCOMPARE(aux->faderParameterForMasterChannel(nullptr), aux->faderParameter());
        QVERIFY(aux->faderParameter());
        QCOMPARE(input->faderParameterForMasterChannel(nullptr), nullptr);
        QCOMPARE(input->sendFaderParameterForMasterChannel(nullptr), nullptr);
        QCOMPARE(input->sendMuteParameterForMasterChannel(nullptr), nullptr);
        QCOMPARE(input->sendPanOrBalParameterForMasterChannel(nullptr), nullptr);
        QCOMPARE(input->assignParameterForMasterChannel(nullptr), nullptr);
    }

    // The count is the number of masters of that kind on the model: six VCAs, subgroups, mute
    // groups or view groups, and one main output. Auxes are fed by sends and not by assignment, so
    // they count 0, and an aux cannot be assigned to the main output.
    void assignmentsOnTheAssignedChannel_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("masterKind");
        QTest::addColumn<int>("count"); // assignParametersForMasterChannelType
        QTest::newRow("input to VCAs") << int(E::ORVCHANNEL_INPUT) << int(E::ORVCHANNEL_VCA) << 6;
        QTest::newRow("input to subgroups") << int(E::ORVCHANNEL_INPUT) << int(E::ORVCHANNEL_SUBGROUP) << 6;
        QTest::newRow("input to the main") << int(E::ORVCHANNEL_INPUT) << int(E::ORVCHANNEL_MAINOUT) << 1;
        QTest::newRow("input to auxes") << int(E::ORVCHANNEL_INPUT) << int(E::ORVCHANNEL_AUX) << 0;
        QTest::newRow("effects send to mute groups") << int(E::ORVCHANNEL_FXSEND) << int(E::ORVCHANNEL_MUTEGROUP) << 6;
        QTest::newRow("VCA to view groups") << int(E::ORVCHANNEL_VCA) << int(E::ORVCHANNEL_VIEWGROUP) << 6;
        QTest::newRow("aux to the main") << int(E::ORVCHANNEL_AUX) << int(E::ORVCHANNEL_MAINOUT) << 0;
    }
    // The position in the list equals the master's instance, with no gaps, so a view can use the
    // row number as the instance.
    void assignmentsOnTheAssignedChannel()
    {
        QFETCH(int, kind);
        QFETCH(int, masterKind);
        QFETCH(int, count);
        DevicePtr device = deviceFor(12);
        Channel *c = channelOf(device.get(), kind, 1);
        const ParameterList list = c->assignParametersForMasterChannelType(E::OrvChannel(masterKind));
        QCOMPARE(list.size(), count);
        for (int n = 0; n < list.size(); ++n)
            QCOMPARE(list.at(n), c->assignParameterForMasterChannel(channelOf(device.get(), masterKind, n)));
        // Nothing is created for candidates beyond the model's count.
        const int before = device->channelModel()->findChildren<Channel *>().size();
        c->assignParametersForMasterChannelType(E::ORVCHANNEL_VCA);
        QCOMPARE(device->channelModel()->findChildren<Channel *>().size(), before);
    }

    // The lists are flat: kind, instance, kind, instance. They have to follow the order of the
    // model's channels, because the final comparison includes the order. VCA 1, for example, lists
    // its input before its effects return, aux and main.
    void assignmentsOnTheMaster_data()
    {
        QTest::addColumn<int>("masterKind");
        QTest::addColumn<int>("masterInstance");
        QTest::addColumn<QList<int>>("assigned"); // kind, instance pairs switched on, in model order
        QTest::newRow("VCA 1") << int(E::ORVCHANNEL_VCA) << 0
                               << QList<int> { E::ORVCHANNEL_INPUT, 3, E::ORVCHANNEL_FXRETURN, 0,
                                               E::ORVCHANNEL_AUX, 1, E::ORVCHANNEL_MAINOUT, 0 };
        QTest::newRow("subgroup 2 with talkback") << int(E::ORVCHANNEL_SUBGROUP) << 1
                                                  << QList<int> { E::ORVCHANNEL_IPADIN, 1, E::ORVCHANNEL_TALKBACK, 0 };
        QTest::newRow("mute group 3") << int(E::ORVCHANNEL_MUTEGROUP) << 2
                                      << QList<int> { E::ORVCHANNEL_FXSEND, 2, E::ORVCHANNEL_SUBGROUP, 5 };
        QTest::newRow("view group 1") << int(E::ORVCHANNEL_VIEWGROUP) << 0
                                      << QList<int> { E::ORVCHANNEL_INPUT, 0, E::ORVCHANNEL_VCA, 4 };
        QTest::newRow("main") << int(E::ORVCHANNEL_MAINOUT) << 0
                              << QList<int> { E::ORVCHANNEL_INPUT, 31, E::ORVCHANNEL_SUBGROUP, 0 };
    }
    // The relation seen from the other end: the master collects the channels assigned to it. The
    // switches belong to the assigned channels, and the master stores no list of its own.
    void assignmentsOnTheMaster()
    {
        QFETCH(int, masterKind);
        QFETCH(int, masterInstance);
        QFETCH(QList<int>, assigned);
        DevicePtr device = deviceFor(12);
        Channel *master = channelOf(device.get(), masterKind, masterInstance);

        // The master's rows are the assigned channels' own assignment parameters, in model order.
        ParameterList expected;
        // Builds the expected rows by asking each channel of the model in turn and leaving out
        // those that cannot be assigned to this master. This also fixes the order.
        for (Channel *channel : device->channelModel()->allChannels()) {
            if (Parameter *p = channel->assignParameterForMasterChannel(master))
                expected << p;
        }
        const ParameterList rows = master->assignmentParameters();
        // Keeps the comparison below from passing with two empty lists.
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows, expected);
        // Restricted to inputs, each master in the table has one row for each of the model's 32
        // inputs, whether or not that input is assigned.
        QCOMPARE(master->assignmentParametersForArrayOfTypes({ E::ORVCHANNEL_INPUT }).size(),
                 masterKind == E::ORVCHANNEL_MUTEGROUP || masterKind == E::ORVCHANNEL_VCA
                         || masterKind == E::ORVCHANNEL_VIEWGROUP || masterKind == E::ORVCHANNEL_MAINOUT
                         || masterKind == E::ORVCHANNEL_SUBGROUP
                     ? 32
                     : 0);

        // All assignments are switched off first, so that defaults cannot add channels to the
        // result. The check that follows also shows that the rows are the very switches
        // assignedChannels() reads.
        for (Parameter *p : rows)
            p->setLocalValue(false, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
        QVERIFY(master->assignedChannels().isEmpty());
        QList<Channel *> on;
        for (int i = 0; i < assigned.size(); i += 2) {
            Channel *channel = channelOf(device.get(), assigned.at(i), assigned.at(i + 1));
            Parameter *p = channel->assignParameterForMasterChannel(master);
            // Prints the channel's description on failure, since the row name alone does not tell
            // which pair of the list could not be assigned.
            QVERIFY2(p, qPrintable(channel->description()));
            p->setLocalValue(true, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
            on << channel;
        }
        QCOMPARE(master->assignedChannels(), on);
    }

    // Covers the empty answers: an aux, which is a master without assignments, and VCA instance 6,
    // one past the last of six. The input must give null for that VCA too, so both ends of the
    // relation agree.
    void notAMasterOfAssignments()
    {
        DevicePtr device = deviceFor(12);
        Channel *aux = channelOf(device.get(), E::ORVCHANNEL_AUX, 0);
        QVERIFY(aux->assignmentParameters().isEmpty());
        QVERIFY(aux->assignedChannels().isEmpty());
        Channel *vcaBeyond = channelOf(device.get(), E::ORVCHANNEL_VCA, 6);
        QVERIFY(vcaBeyond->assignmentParameters().isEmpty());
        QCOMPARE(channelOf(device.get(), E::ORVCHANNEL_INPUT, 0)->assignParameterForMasterChannel(vcaBeyond), nullptr);
    }
};

// Runs the tests with a QCoreApplication only, so no display is needed; QColor works without a GUI
// application. The include that follows brings in the meta-object code for the Q_OBJECT class,
// which is needed because the class is declared in a source file.
QTEST_GUILESS_MAIN(tst_Channel)
#include "tst_channel.moc"
