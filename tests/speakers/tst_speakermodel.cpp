// The speaker model: a box's identity from its name, the catalogue, groups of
// boxes, status and meter reports reaching their parameters, and the
// parameter tables with their accessors.

#include <QPointer>
#include <QtTest>

#include "Agglomeration.h"
#include "MeterParameter.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "SkerryDevice.h"
#include "SkerryDeviceInfo.h"
#include "SkerryParameterModel.h"
#include "SpeakerRecords.h"

#include <cstring>
#include <memory>

using namespace SpeakerRecords;

namespace {

// Reports carry a parameter's value as one 32-bit word, so a float has to travel as its bit
// pattern: -6.0f becomes 0xC0C00000. Copying the bytes keeps the pattern; a numeric conversion
// would change it, and is undefined for a negative value.
quint32 floatWord(float value)
{
    quint32 word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

} // namespace

// Each test builds its own boxes, group or model, so no test relies on values another one left
// behind; the factory and the catalogue are the shared singletons. Slots ending in _data fill the
// table for the test of the same name, which Qt Test then runs once per row.
class TestSpeakerModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the pointer types can be looked
    // up by these names by the time signals and spies are used.
    void initTestCase()
    {
        qRegisterMetaType<Device*>("Device*");
        qRegisterMetaType<SkerryDevice*>("SkerryDevice*");
    }

    // Boxes and groups are released with deleteLater; a test function runs
    // outside the event loop, so their deletion is carried out here.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // ---- The box, the catalogue and the groups --------------------------------------------

    void boxIdentityFromName_data()
    {
        // The values in each row must have exactly the column's type, hence the u on the serials,
        // which are quint32.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("model");
        QTest::addColumn<quint32>("serial");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("model 35") << QStringLiteral("SKERRY_D") + kBullet + "00A1F3" << 35 << 0xA1F3u << "00A1F3";
        // Without a bullet the whole name is the model and the serial falls back to 0, shown as
        // six zeros. A second part that is not hexadecimal ends the same way.
        QTest::newRow("no bullet") << QStringLiteral("SKERRY_D") << 35 << 0u << "000000";
        QTest::newRow("not hexadecimal") << QStringLiteral("SKERRY_D") + kBullet + "box" << 35 << 0u << "000000";
        // Only the part between the first two bullets counts as the serial. Lower case is
        // accepted, and the shown name is the number formatted again: ab12 gives 0xAB12, then
        // 00AB12.
        QTest::newRow("third part") << QStringLiteral("SKERRY_G") + kBullet + "ab12" + kBullet + "x" << 38 << 0xAB12u
                                    << "00AB12";
    }
    void boxIdentityFromName()
    {
        QFETCH(QString, name);
        QFETCH(int, model);
        QFETCH(quint32, serial);
        QFETCH(QString, shownName);
        const BonjourRecord record(name, QHostAddress(), 0);
        // The test takes ownership of the box the factory returns, and the box is deleted when the
        // row ends.
        std::unique_ptr<SkerryDevice> box(SkerryDeviceFactory::singleton()->standardDeviceFromRecord(&record));
        QVERIFY(box);
        QCOMPARE(int(box->model()), model);
        QCOMPARE(box->serial(), serial);
        QCOMPARE(box->name(), shownName);
        // Section 0 is the text before the first bullet, or the whole name if there is none, so
        // this also fits the row without a bullet.
        QCOMPARE(box->modelName(), name.section(kBullet, 0, 0));
        QVERIFY(box->parameterModel());
        // As the box's child, the parameter model is deleted with it and must not be deleted
        // separately.
        QCOMPARE(box->parameterModel()->parent(), box.get());
        // Later changes of the record leave model and serial alone.
        const BonjourRecord other(boxName(QStringLiteral("SKERRY_B"), 7), QHostAddress(), 0);
        // The new record carries serial 7, which no row expects, so a serial read again from the
        // record would show up here.
        box->updateRecord(&other);
        QCOMPARE(box->serial(), serial);
    }

    void factoryRefusesOtherModels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("other speaker") << QStringLiteral("Plover-A") + kBullet + "000001";
        QTest::newRow("mixer") << QStringLiteral("Hollins") + kBullet + "Stage";
        // Model names are matched with their case; the serial part of this row is well formed, so
        // the refusal comes from the model alone.
        QTest::newRow("letter case") << QStringLiteral("skerry_a") + kBullet + "000001";
    }
    void factoryRefusesOtherModels()
    {
        QFETCH(QString, name);
        const BonjourRecord record(name, QHostAddress(), 0);
        // This must be announced before the call. The test also fails if the warning does not
        // arrive, so the text has to match the factory's exactly.
        QTest::ignoreMessage(QtWarningMsg, "SkerryDeviceFactory: Unsupported Device Model");
        QVERIFY(!SkerryDeviceFactory::singleton()->standardDeviceFromRecord(&record));
    }

    void catalogue()
    {
        // Look-ups that find nothing give a fallback instead of failing: the running man for an
        // image and 0 for a model number. The second image look-up shows that letter case matters
        // here too.
        SkerryDeviceInfo* info = SkerryDeviceInfo::singleton();
        QCOMPARE(info->image(QStringLiteral("SKERRY_C")), QStringLiteral("qrc:/images/SKERRY_C.png"));
        QCOMPARE(info->image(QStringLiteral("Skerry_C")), QStringLiteral("qrc:/images/running_man.png"));
        QCOMPARE(info->image(TolvanEnums::BRASK_MODEL_PLOVER_A), QStringLiteral("qrc:/images/running_man.png"));
        QCOMPARE(int(info->modelFromString(QStringLiteral("SKERRY_I"))), 40);
        QCOMPARE(int(info->modelFromString(QStringLiteral("Plover-A"))), 0);
        QCOMPARE(info->stringFromModel(TolvanEnums::BRASK_MODEL_SKERRY_G), QStringLiteral("SKERRY_G"));
        QCOMPARE(info->xmlVersion(), 18);
        QCOMPARE(info->bootAppId(), 1);
        QCOMPARE(info->mainAppId(), 2);
    }

    // A group holding one box shows that box's own model, name and image; from the second box on
    // it shows the array texts. The devices signal is expected once per added box.
    void groupTexts()
    {
        Agglomeration group;
        QSignalSpy devices(&group, &Agglomeration::devicesChanged);
        const BonjourRecord r1 = boxRecord(QStringLiteral("SKERRY_B"), 1), r2 = boxRecord(A, 2);
        auto* first = new SkerryDevice(&r1);
        QPointer<SkerryDevice> second = new SkerryDevice(&r2);
        group.addDevice(first);
        QCOMPARE(group.modelName(), QStringLiteral("SKERRY_B"));
        QCOMPARE(group.name(), QStringLiteral("000001"));
        QCOMPARE(group.image(), QStringLiteral("qrc:/images/SKERRY_B.png"));
        group.addDevice(second);
        QCOMPARE(group.modelName(), QStringLiteral("SKERRY-ARRAY"));
        QCOMPARE(group.name(), QStringLiteral("Array"));
        QCOMPARE(group.image(), QStringLiteral("qrc:/images/SKERRY_A_group.png"));
        QCOMPARE(devices.count(), 2);
        const BonjourRecord same = boxRecord(A, 2);
        // The probe is a separate object made from an equal record. The group must match it by
        // identity, not by address, and return the box it holds itself.
        SkerryDevice probe(&same);
        QCOMPARE(group.devicesContains(&probe), second.data());
        group.removeDevice(second);
        QCOMPARE(group.getDeviceCount(), 1);
        // Removing the box only schedules its deletion, which has to be carried out here before
        // the QPointer can turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!second);
    }

    void arrayFieldsOfStatusReports()
    {
        const BonjourRecord record = boxRecord(A, 0x10);
        std::unique_ptr<SkerryDevice> box(SkerryDeviceFactory::singleton()->standardDeviceFromRecord(&record));
        // The starting state is size 5, index 2 and 0x11 below. It is set before the spy exists,
        // so any signal it causes stays out of the counts.
        box->update_speaker(arrayRecord(5, 2, 0x11));
        QSignalSpy updates(box.get(), &SkerryDevice::updateArray);

        // Target 3 is the status table, and the fourth argument is the row's id. The angle is
        // signed: -45 arrives as 0xFFFFFFD3 and must be read back as -45. It does not count as a
        // change of the array.
        box->update_parameter(false, 3, 0, 1, quint32(-45));
        QCOMPARE(box->arrayInfo().angle, -45);
        QCOMPARE(updates.count(), 0);

        // The whole word is compared with the stored byte.
        box->update_parameter(false, 3, 0, 28, 0x105u);
        // 0x105 is 261, which differs from the stored 5 and so raises the signal, yet it is cut to
        // its low byte when stored and leaves 5 again. The plain 5 that follows is equal and
        // raises nothing.
        QCOMPARE(int(box->arrayInfo().array_size), 5);
        QCOMPARE(updates.count(), 1);
        box->update_parameter(false, 3, 0, 28, 5u);
        QCOMPARE(updates.count(), 1);
        box->update_parameter(false, 3, 0, 29, 3u);
        QCOMPARE(int(box->arrayInfo().array_index), 3);
        box->update_parameter(false, 3, 0, 31, 0x12u);
        QCOMPARE(box->arrayInfo().array_id_below, 0x12u);
        box->update_parameter(false, 3, 0, 30, 0x0Fu);
        QCOMPARE(box->arrayInfo().array_id_above, 0x0Fu);
        // The four signals are size, index, below and above, one for each differing word.
        QCOMPARE(updates.count(), 4);
        // The mismatch flag reaches its parameter but is not one of the array fields that raise
        // the signal.
        box->update_parameter(false, 3, 0, 27, 1u);
        QCOMPARE(updates.count(), 4);
        QCOMPARE(box->parameterModel()->status_array_mismatch()->getValue().toBool(), true);
    }

    void reportsReachTheirParameters()
    {
        const BonjourRecord record = boxRecord(A, 0x20);
        std::unique_ptr<SkerryDevice> box(SkerryDeviceFactory::singleton()->standardDeviceFromRecord(&record));
        SkerryDeviceParameterModel* model = box->parameterModel();
        box->update_parameter(false, 4, 0, 7, floatWord(-6.0f));
        QCOMPARE(model->user_speaker_fader()->getValue().toFloat(), -6.0f);
        // A compare-only report that differs is counted, not applied.
        box->update_parameter(true, 4, 0, 8, 1u);
        QCOMPARE(box->differingValues(), 1);
        // The meter table has 36 rows, so 35 is the last valid id. The calls with 36 and -1 below
        // have no check after them; they have to return without touching a row.
        box->update_meter(35, QVariant(-12.0));
        QCOMPARE(model->input_meter_gate_out()->getValue().toDouble(), -12.0);
        box->update_meter(36, QVariant(-1.0));
        box->update_meter(-1, QVariant(-1.0));
    }

    void reportsOutOfRangeAreDropped()
    {
        const BonjourRecord record = boxRecord(A, 0x21);
        std::unique_ptr<SkerryDevice> box(SkerryDeviceFactory::singleton()->standardDeviceFromRecord(&record));
        // Each bad report is expected to log two messages, first the check that failed and then
        // the report itself. Target 2 belongs to none of the tables, whose targets are 1 for
        // meters, 3 for status and 4 for user parameters.
        QTest::ignoreMessage(QtDebugMsg, "target 2 out of range");
        QTest::ignoreMessage(QtDebugMsg, "PARAMETER OUT OF RANGE:  target = 2, instance = 0, PID = 7...");
        box->update_parameter(false, 2, 0, 7, 1u);
        // The user table has 89 rows, ids 0 to 88, so 89 is the first one past the end.
        QTest::ignoreMessage(QtDebugMsg, "pid 89 out of range");
        QTest::ignoreMessage(QtDebugMsg, "PARAMETER OUT OF RANGE:  target = 4, instance = 0, PID = 89...");
        box->update_parameter(false, 4, 0, 89, 1u);
        // No message is announced for a negative id; the call only has to return and leave the
        // count checked below at 0.
        box->update_parameter(false, 4, 0, -1, 1u);
        QTest::ignoreMessage(QtDebugMsg, "lid 1 out of range");
        QTest::ignoreMessage(QtDebugMsg, "STRING PARAMETER OUT OF RANGE:  target = 4, LID = 1...");
        box->update_string_parameter(false, 4, 1, QStringLiteral("Box"));
        QCOMPARE(box->differingValues(), 0);
    }

    // ---- The parameter model --------------------------------------------------------------

    void parameterModelShape()
    {
        SkerryParameterModel model;
        QCOMPARE(model.statusParameterList().size(), 32);
        QCOMPARE(model.userParameterList().size(), 89);
        QCOMPARE(model.meterParameterList().size(), 36);
        // The accessors belong to the base model, so they can be called even where this model has
        // no matching row; they then return null, which callers must check for.
        QVERIFY(!model.device_active_user());
        QVERIFY(!model.voicing_mf_fader());
        QVERIFY(!model.device_device_name());
        QVERIFY(!model.user_speaker_peq_band_q(19));
        // Bands take four rows each, and 0x40000000 times 4 wraps to 0 in 32 bits. A range check
        // made after the multiplication would take this band for a valid one.
        QVERIFY(!model.user_speaker_peq_band_q(0x40000000));
        QVERIFY(!model.user_speaker_peq_band_q(-1000));

        // Every row's id is its place, and the format histogram of each table.
        QMap<int, int> formats;
        // The histogram runs over both tables together, which is why the sums below are written as
        // status plus user rows. They add up to 121, the 32 and 89 rows of the two tables, so no
        // row has another format.
        for (const QList<Parameter*>& list : { model.statusParameterList(), model.userParameterList() }) {
            for (int i = 0; i < list.size(); ++i) {
                QCOMPARE(list.at(i)->getPid(), unsigned(i));
                ++formats[list.at(i)->getFormat()];
            }
        }
        QCOMPARE(formats.value(TOLVAN_FORMAT_FLOAT), 14 + 59);
        QCOMPARE(formats.value(TOLVAN_FORMAT_INT), 9 + 19);
        QCOMPARE(formats.value(TOLVAN_FORMAT_UINT), 4);
        QCOMPARE(formats.value(TOLVAN_FORMAT_BOOL), 5 + 11);
        for (Parameter* p : model.statusParameterList())
            QCOMPARE(p->getTarget(), 3);
        for (Parameter* p : model.userParameterList())
            QCOMPARE(p->getTarget(), 4);
        int gainReduction = 0;
        for (MeterParameter* m : model.meterParameterList()) {
            QCOMPARE(m->getTarget(), 1);
            gainReduction += m->getChannel() == OrvEnums::METERTYPE_COMP_GR;
        }
        QCOMPARE(gainReduction, 7);
        // Despite its name, this meter has the normal type and is not among the seven counted
        // above.
        QCOMPARE(model.input_meter_gate_gainreduce()->getChannel(), int(OrvEnums::METERTYPE_NORMAL));
        QCOMPARE(model.hf_meter_klimiter_gainreduce()->getChannel(), int(OrvEnums::METERTYPE_COMP_GR));
    }

    void accessorAnchors_data()
    {
        // An argument of -1 marks an accessor that takes none, and a kind of -2 marks a meter,
        // whose kind is not compared.
        QTest::addColumn<QString>("accessor");
        QTest::addColumn<int>("argument");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("kind");
        QTest::newRow("speaker band freq 0") << "user_speaker_peq_band_freq" << 0 << 13 << 81;
        QTest::newRow("speaker band q 7") << "user_speaker_peq_band_q" << 7 << 42 << 86;
        QTest::newRow("group band type 0") << "user_group_peq_band_type" << 0 << 48 << 80;
        // The first and last band pin the layout: the group's bands start at 48 with four rows
        // each and q as the fourth, so q of band 7 is 48 + 7 * 4 + 3 = 79.
        QTest::newRow("group band q 7") << "user_group_peq_band_q" << 7 << 79 << 86;
        QTest::newRow("speaker delay time") << "user_speaker_delay_time" << -1 << 44 << 87;
        QTest::newRow("group fader") << "user_group_fader" << -1 << 45 << 79;
        QTest::newRow("soft limiter knee") << "user_group_softlimit_knee" << -1 << 88 << 93;
        QTest::newRow("input routing") << "user_input_routing" << -1 << 1 << 82;
        QTest::newRow("angle") << "status_angle" << -1 << 1 << 47;
        QTest::newRow("array below") << "status_array_id_below" << -1 << 31 << 77;
        QTest::newRow("hf meter out 1") << "voicing_hf_meter_out" << 1 << 13 << -2;
        // The same row as the one above: output 1 of the hf meter and output 0 of the mf meter
        // share id 13.
        QTest::newRow("mf meter out 0") << "voicing_mf_meter_out" << 0 << 13 << -2;
        QTest::newRow("lf dyneq meter 1") << "voicing_lf_dyneq_meter_gain" << 1 << 32 << -2;
    }
    void accessorAnchors()
    {
        QFETCH(QString, accessor);
        QFETCH(int, argument);
        SkerryParameterModel model;
        Parameter* parameter = nullptr;
        const QByteArray name = accessor.toLatin1();
        // The call goes by name, so a wrong name or signature shows up as false at run time, not
        // as a compile error. A call that works but finds no row leaves the pointer null, hence
        // the two separate checks.
        const bool ok = argument < 0
            ? QMetaObject::invokeMethod(&model, name.constData(), Q_RETURN_ARG(Parameter*, parameter))
            : QMetaObject::invokeMethod(&model, name.constData(), Q_RETURN_ARG(Parameter*, parameter),
                                        Q_ARG(int, argument));
        QVERIFY(ok);
        QVERIFY(parameter);
        QFETCH(int, id);
        QFETCH(int, kind);
        QCOMPARE(int(parameter->getPid()), id);
        if (kind >= 0)
            QCOMPARE(parameter->getParameter(), kind);
    }

    void accessorCount()
    {
        int accessors = 0;
        // Starting at methodOffset leaves out what QObject contributes, and the type test leaves
        // out signals and slots. Adding or removing an invokable accessor in the base model
        // changes the total.
        const QMetaObject* meta = &SkerryDeviceParameterModel::staticMetaObject;
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            accessors += meta->method(i).methodType() == QMetaMethod::Method;
        QCOMPARE(accessors, 329);
    }

    void tableRows()
    {
        SkerryParameterModel model;
        Parameter* below = model.status_array_id_below();
        QCOMPARE(below->getFormat(), TOLVAN_FORMAT_UINT);
        // The largest 32-bit value does not fit a signed int, so this row has to be unsigned.
        QCOMPARE(below->getMax().toUInt(), 4294967295u);
        Parameter* null = model.userParameterList().at(0);
        QCOMPARE(null->getFormat(), TOLVAN_FORMAT_BOOL);
        QCOMPARE(null->getParameter(), 0);
        QCOMPARE(null->getChannel(), 0);
        // The faders default to negative zero, sent as the sign bit alone.
        QCOMPARE(model.user_speaker_fader()->getBytes(), 0x80000000u);
        QCOMPARE(model.user_group_fader()->getBytes(), 0x80000000u);
        Parameter* band = model.user_group_peq_band_gain(3);
        // The channel is the band index counted from 0, while the qualifier instance counts from
        // 1: band 3 gives 3 and 4.
        QCOMPARE(band->getChannel(), 3);
        QCOMPARE(band->getEffect(), 2);
        QCOMPARE(band->getQualifier(), 1);
        QCOMPARE(int(band->getQualifierInstance()), 4);
        QCOMPARE(band->getMin().toFloat(), -15.0f);
        QCOMPARE(model.user_group_softlimit_attack()->getDefaultValue().toFloat(), 0.1f);
        QCOMPARE(model.status_cs_z_ch4()->getDefaultValue().toFloat(), -1.0f);
        QCOMPARE(model.status_selftest_mode()->getMin().toInt(), 1);
        // The spy sits on the model, not on the parameter, so this checks that an edit made
        // through the parameter is passed on once by the model that holds it.
        QSignalSpy edits(&model, &SkerryDeviceParameterModel::parameterValueChangedFromQml);
        model.user_speaker_mute()->setValueFromQml(true);
        QCOMPARE(edits.count(), 1);
    }
};

// This supplies main with an application object, which the posted events sent in cleanup depend
// on. The moc include has to follow because the Q_OBJECT class is declared in a source file and
// not in a header.
QTEST_MAIN(TestSpeakerModel)
#include "tst_speakermodel.moc"
