#include <QPointer>
#include <QtTest>

#include "Agglomeration.h"
#include "MeterParameter.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "SkerryDevice.h"
#include "SkerryDeviceInfo.h"
#include "SkerryParameterModel.h"
#include "SpeakerManager.h"

#include <QThread>

#include <cstring>
#include <memory>

namespace {

const QChar kBullet(0x2022);

QString boxName(const QString& model, quint32 serial)
{
    return model + kBullet + QString::asprintf("%06X", unsigned(serial));
}

BonjourRecord boxRecord(const QString& model, quint32 serial)
{
    return BonjourRecord(boxName(model, serial), QHostAddress::LocalHost, 50001);
}

array_info arrayRecord(int size, int index, quint32 below = 0, bool changed = false)
{
    array_info info;
    info.changed = changed;
    info.array_size = quint8(size);
    info.array_index = quint8(index);
    info.array_id_below = below;
    return info;
}

quint32 floatWord(float value)
{
    quint32 word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

// The speaker manager with the communications side replaced by signal
// recorders: every box the manager meets is handed its array record as the
// box's connection would after a fast connect.
struct Rig {
    Rig()
        : fastConnects(&manager, &SpeakerManager::fastConnectToDetectedSpeaker)
        , polls(&manager, &SpeakerManager::pollDetectedDevice)
        , connects(&manager, &SpeakerManager::connectToDetectedSpeaker)
        , disconnects(&manager, &SpeakerManager::disconnectFromSpeaker)
        , removed(&manager, &SpeakerManager::deviceRemoved)
    {
    }

    // The manager releases every box it met and every group when it goes;
    // the test's cleanup carries out the deferred deletions.
    SkerryDevice* meet(const QString& model, quint32 serial)
    {
        const int before = fastConnects.count();
        manager.addDetectedSpeakerFromRecord(boxRecord(model, serial));
        if (fastConnects.count() != before + 1)
            return nullptr;
        return qobject_cast<SkerryDevice*>(fastConnects.last().at(0).value<Device*>());
    }

    // Met and sorted by its first array record.
    SkerryDevice* report(const QString& model, quint32 serial, const array_info& info)
    {
        SkerryDevice* box = meet(model, serial);
        if (box)
            box->update_speaker(info);
        return box;
    }

    QStringList detectedNames() const
    {
        QStringList names;
        for (Agglomeration* group : manager.getDetectedDevices()) {
            QStringList members;
            for (Device* member : group->getDevices())
                members << member->name();
            names << members.join(QLatin1Char(','));
        }
        return names;
    }

    SpeakerManager manager;
    QSignalSpy fastConnects;
    QSignalSpy polls;
    QSignalSpy connects;
    QSignalSpy disconnects;
    QSignalSpy removed;
};

const QString A = QStringLiteral("SKERRY_A");

} // namespace

class TestSpeakers : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("model");
        QTest::addColumn<quint32>("serial");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("model 35") << QStringLiteral("SKERRY_D") + kBullet + "00A1F3" << 35 << 0xA1F3u << "00A1F3";
        QTest::newRow("no bullet") << QStringLiteral("SKERRY_D") << 35 << 0u << "000000";
        QTest::newRow("not hexadecimal") << QStringLiteral("SKERRY_D") + kBullet + "box" << 35 << 0u << "000000";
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
        std::unique_ptr<SkerryDevice> box(SkerryDeviceFactory::singleton()->standardDeviceFromRecord(&record));
        QVERIFY(box);
        QCOMPARE(int(box->model()), model);
        QCOMPARE(box->serial(), serial);
        QCOMPARE(box->name(), shownName);
        QCOMPARE(box->modelName(), name.section(kBullet, 0, 0));
        QVERIFY(box->parameterModel());
        QCOMPARE(box->parameterModel()->parent(), box.get());
        // Later changes of the record leave model and serial alone.
        const BonjourRecord other(boxName(QStringLiteral("SKERRY_B"), 7), QHostAddress(), 0);
        box->updateRecord(&other);
        QCOMPARE(box->serial(), serial);
    }

    void factoryRefusesOtherModels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("other speaker") << QStringLiteral("Plover-A") + kBullet + "000001";
        QTest::newRow("mixer") << QStringLiteral("Hollins") + kBullet + "Stage";
        QTest::newRow("letter case") << QStringLiteral("skerry_a") + kBullet + "000001";
    }
    void factoryRefusesOtherModels()
    {
        QFETCH(QString, name);
        const BonjourRecord record(name, QHostAddress(), 0);
        QTest::ignoreMessage(QtWarningMsg, "SkerryDeviceFactory: Unsupported Device Model");
        QVERIFY(!SkerryDeviceFactory::singleton()->standardDeviceFromRecord(&record));
    }

    void catalogue()
    {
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
        SkerryDevice probe(&same);
        QCOMPARE(group.devicesContains(&probe), second.data());
        group.removeDevice(second);
        QCOMPARE(group.getDeviceCount(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!second);
    }

    void arrayFieldsOfStatusReports()
    {
        const BonjourRecord record = boxRecord(A, 0x10);
        std::unique_ptr<SkerryDevice> box(SkerryDeviceFactory::singleton()->standardDeviceFromRecord(&record));
        box->update_speaker(arrayRecord(5, 2, 0x11));
        QSignalSpy updates(box.get(), &SkerryDevice::updateArray);

        box->update_parameter(false, 3, 0, 1, quint32(-45));
        QCOMPARE(box->arrayInfo().angle, -45);
        QCOMPARE(updates.count(), 0);

        // The whole word is compared with the stored byte.
        box->update_parameter(false, 3, 0, 28, 0x105u);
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
        QCOMPARE(updates.count(), 4);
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
        box->update_meter(35, QVariant(-12.0));
        QCOMPARE(model->input_meter_gate_out()->getValue().toDouble(), -12.0);
        box->update_meter(36, QVariant(-1.0));
        box->update_meter(-1, QVariant(-1.0));
    }

    void reportsOutOfRangeAreDropped()
    {
        const BonjourRecord record = boxRecord(A, 0x21);
        std::unique_ptr<SkerryDevice> box(SkerryDeviceFactory::singleton()->standardDeviceFromRecord(&record));
        QTest::ignoreMessage(QtDebugMsg, "target 2 out of range");
        QTest::ignoreMessage(QtDebugMsg, "PARAMETER OUT OF RANGE:  target = 2, instance = 0, PID = 7...");
        box->update_parameter(false, 2, 0, 7, 1u);
        QTest::ignoreMessage(QtDebugMsg, "pid 89 out of range");
        QTest::ignoreMessage(QtDebugMsg, "PARAMETER OUT OF RANGE:  target = 4, instance = 0, PID = 89...");
        box->update_parameter(false, 4, 0, 89, 1u);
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
        QVERIFY(!model.device_active_user());
        QVERIFY(!model.voicing_mf_fader());
        QVERIFY(!model.device_device_name());
        QVERIFY(!model.user_speaker_peq_band_q(19));
        QVERIFY(!model.user_speaker_peq_band_q(0x40000000));
        QVERIFY(!model.user_speaker_peq_band_q(-1000));

        // Every row's id is its place, and the format histogram of each table.
        QMap<int, int> formats;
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
        QCOMPARE(model.input_meter_gate_gainreduce()->getChannel(), int(OrvEnums::METERTYPE_NORMAL));
        QCOMPARE(model.hf_meter_klimiter_gainreduce()->getChannel(), int(OrvEnums::METERTYPE_COMP_GR));
    }

    void accessorAnchors_data()
    {
        QTest::addColumn<QString>("accessor");
        QTest::addColumn<int>("argument");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("kind");
        QTest::newRow("speaker band freq 0") << "user_speaker_peq_band_freq" << 0 << 13 << 81;
        QTest::newRow("speaker band q 7") << "user_speaker_peq_band_q" << 7 << 42 << 86;
        QTest::newRow("group band type 0") << "user_group_peq_band_type" << 0 << 48 << 80;
        QTest::newRow("group band q 7") << "user_group_peq_band_q" << 7 << 79 << 86;
        QTest::newRow("speaker delay time") << "user_speaker_delay_time" << -1 << 44 << 87;
        QTest::newRow("group fader") << "user_group_fader" << -1 << 45 << 79;
        QTest::newRow("soft limiter knee") << "user_group_softlimit_knee" << -1 << 88 << 93;
        QTest::newRow("input routing") << "user_input_routing" << -1 << 1 << 82;
        QTest::newRow("angle") << "status_angle" << -1 << 1 << 47;
        QTest::newRow("array below") << "status_array_id_below" << -1 << 31 << 77;
        QTest::newRow("hf meter out 1") << "voicing_hf_meter_out" << 1 << 13 << -2;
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
        QCOMPARE(below->getMax().toUInt(), 4294967295u);
        Parameter* null = model.userParameterList().at(0);
        QCOMPARE(null->getFormat(), TOLVAN_FORMAT_BOOL);
        QCOMPARE(null->getParameter(), 0);
        QCOMPARE(null->getChannel(), 0);
        // The faders default to negative zero, sent as the sign bit alone.
        QCOMPARE(model.user_speaker_fader()->getBytes(), 0x80000000u);
        QCOMPARE(model.user_group_fader()->getBytes(), 0x80000000u);
        Parameter* band = model.user_group_peq_band_gain(3);
        QCOMPARE(band->getChannel(), 3);
        QCOMPARE(band->getEffect(), 2);
        QCOMPARE(band->getQualifier(), 1);
        QCOMPARE(int(band->getQualifierInstance()), 4);
        QCOMPARE(band->getMin().toFloat(), -15.0f);
        QCOMPARE(model.user_group_softlimit_attack()->getDefaultValue().toFloat(), 0.1f);
        QCOMPARE(model.status_cs_z_ch4()->getDefaultValue().toFloat(), -1.0f);
        QCOMPARE(model.status_selftest_mode()->getMin().toInt(), 1);
        QSignalSpy edits(&model, &SkerryDeviceParameterModel::parameterValueChangedFromQml);
        model.user_speaker_mute()->setValueFromQml(true);
        QCOMPARE(edits.count(), 1);
    }

    // ---- The manager ----------------------------------------------------------------------

    void arrayAssembly_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QList<int>>("detectedAfter");
        // Boxes 1 (top), 2, 3 of one array of three; the indexes after each
        // report at which the group must not exist yet.
        QTest::newRow("bottom up") << QList<int> { 3, 2, 1 } << QList<int> { 0, 0, 1 };
        QTest::newRow("top down") << QList<int> { 1, 2, 3 } << QList<int> { 0, 0, 1 };
        QTest::newRow("middle first") << QList<int> { 2, 1, 3 } << QList<int> { 0, 0, 1 };
        QTest::newRow("bottom, top, middle") << QList<int> { 3, 1, 2 } << QList<int> { 0, 0, 1 };
    }
    void arrayAssembly()
    {
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, detectedAfter);
        Rig rig;
        QSignalSpy fragments(&rig.manager, &SpeakerManager::showFragmentProductChanged);
        for (int i = 0; i < order.size(); ++i) {
            const int index = order.at(i);
            const quint32 serial = 0xA0 + quint32(index);
            const quint32 below = index < 3 ? serial + 1 : 0;
            if (detectedAfter.at(i) == 0)
                QTest::ignoreMessage(QtDebugMsg, qPrintable(QString::asprintf("ARRAY FRAGMENT (%06X):  FOUND!", serial)));
            QVERIFY(rig.report(A, serial, arrayRecord(3, index, below)));
            QCOMPARE(rig.manager.getDetectedDevices().size(), detectedAfter.at(i));
        }
        QCOMPARE(rig.detectedNames(), QStringList { "0000A1,0000A2,0000A3" });
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 0);
        QVERIFY(!rig.manager.getShowFragmentProduct());
        QCOMPARE(fragments.count(), 2);
        QVERIFY(rig.manager.getTriageDevices().isEmpty());
    }

    void singleBoxes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("flyable");
        QTest::newRow("array box alone") << A << 1 << true << false;
        QTest::newRow("array box size 0") << A << 0 << true << false;
        QTest::newRow("size 101") << QStringLiteral("SKERRY_B") << 101 << true << false;
        QTest::newRow("sub alone") << QStringLiteral("SKERRY_G") << 1 << true << true;
        QTest::newRow("non-array box rigged") << QStringLiteral("SKERRY_B") << 4 << false << false;
    }
    void singleBoxes()
    {
        QFETCH(QString, model);
        QFETCH(int, size);
        QFETCH(bool, listed);
        QFETCH(bool, flyable);
        Rig rig;
        if (!listed)
            QTest::ignoreMessage(QtWarningMsg, "WARNING:  Ignoring apparent array-rigged non-array speaker!");
        SkerryDevice* box = rig.report(model, 0x42, arrayRecord(size, 1));
        QVERIFY(box);
        QCOMPARE(rig.manager.getDetectedDevices().size(), listed ? 1 : 0);
        QCOMPARE(rig.manager.getTriageDevices().size(), listed ? 0 : 1);
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 0);
        QCOMPARE(box->isFlyableSub(), flyable);
        rig.manager.shelfOpened();
        QCOMPARE(rig.polls.count(), listed ? 1 : 0);
    }

    void subInAnArray()
    {
        Rig rig;
        SkerryDevice* top = rig.report(A, 1, arrayRecord(2, 1, 2));
        SkerryDevice* sub = rig.report(QStringLiteral("SKERRY_G"), 2, arrayRecord(2, 2));
        QVERIFY(top && sub);
        QCOMPARE(rig.detectedNames(), QStringList { "000001,000002" });
        QVERIFY(sub->isFlyableSub());
        QVERIFY(!top->isFlyableSub());
    }

    void laterBoxUnderAnIndexJoins()
    {
        Rig rig;
        // Two boxes whose serials both match the head's link below, met
        // before either is sorted.
        SkerryDevice* first = rig.meet(A, 0x20);
        rig.manager.addDetectedSpeakerFromRecord(
            BonjourRecord(A + kBullet + "20" + kBullet + "b", QHostAddress::LocalHost, 1));
        auto* second = qobject_cast<SkerryDevice*>(rig.fastConnects.last().at(0).value<Device*>());
        QVERIFY(first && second && first != second);
        first->update_speaker(arrayRecord(2, 2));
        second->update_speaker(arrayRecord(2, 2));
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 2);
        rig.report(A, 0x10, arrayRecord(2, 1, 0x20));
        QCOMPARE(rig.manager.getDetectedDevices().size(), 1);
        QCOMPARE(rig.manager.getDetectedDevices().first()->getDevices().last(), second);
        // Both share the serial, so both leave the fragments; the one left
        // out of the group is released.
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 0);
        QPointer<SkerryDevice> leftOut(first);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!leftOut);
    }

    void shortChainTriesTheNextHead()
    {
        Rig rig;
        // Head 0x30 names 0x31 below, which is never met; head 0x40 completes.
        rig.report(A, 0x41, arrayRecord(2, 2));
        rig.report(A, 0x40, arrayRecord(2, 1, 0x41));
        QCOMPARE(rig.manager.getDetectedDevices().size(), 1);
        rig.report(A, 0x50, arrayRecord(2, 1, 0x51));
        rig.report(A, 0x60, arrayRecord(3, 1, 0x61));
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 2);
        QVERIFY(rig.manager.getShowFragmentProduct());
        rig.report(A, 0x51, arrayRecord(2, 2));
        QCOMPARE(rig.detectedNames(), QStringList({ "000040,000041", "000050,000051" }));
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 1);
    }

    void repeatedServicesChangeNothing()
    {
        Rig rig;
        rig.report(A, 1, arrayRecord(1, 1));                   // detected
        rig.meet(A, 2);                                        // triage
        rig.report(A, 3, arrayRecord(2, 2));                   // fragment
        const int fastConnects = rig.fastConnects.count();
        for (quint32 serial : { 1u, 2u, 3u })
            rig.manager.addDetectedSpeakerFromRecord(boxRecord(A, serial));
        QCOMPARE(rig.fastConnects.count(), fastConnects);
        QCOMPARE(rig.manager.getDetectedDevices().size(), 1);
        QCOMPARE(rig.manager.getTriageDevices().size(), 1);
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 1);
        // Other brands and models are ignored without a box.
        rig.manager.addDetectedSpeakerFromRecord(BonjourRecord(QStringLiteral("Hollins") + kBullet + "Stage",
                                                               QHostAddress::LocalHost, 1));
        QCOMPARE(rig.fastConnects.count(), fastConnects);
    }

    void changeBeforeSortingStaysInTriage()
    {
        Rig rig;
        SkerryDevice* box = rig.meet(A, 5);
        QTest::ignoreMessage(QtDebugMsg, "ARRAY UPDATE (000005):  HIT!");
        box->update_speaker(arrayRecord(1, 1, 0, true));
        // The change purged the box from triage.
        QVERIFY(rig.manager.getTriageDevices().isEmpty());
        SkerryDevice* again = rig.meet(A, 6);
        QSignalSpy triage(again, &SkerryDevice::triageDevice);
        QTest::ignoreMessage(QtWarningMsg, "WARNING:  Array change passed to triage!");
        const array_info changed = arrayRecord(1, 1, 0, true);
        disconnect(again, &SkerryDevice::updateArray, &rig.manager, &SpeakerManager::updateArray);
        again->update_speaker(changed);
        rig.manager.triageDevice(again);
        QCOMPARE(rig.manager.getTriageDevices().size(), 1);
    }

    void shelfControlsPolling()
    {
        Rig rig;
        rig.report(A, 1, arrayRecord(1, 1));
        rig.report(A, 2, arrayRecord(2, 2));
        rig.manager.startSpeaking();
        QCOMPARE(rig.polls.count(), 0);
        rig.manager.shelfOpened();
        QCOMPARE(rig.polls.count(), 1);
        QCOMPARE(rig.polls.last().at(1).toBool(), true);
        rig.report(A, 3, arrayRecord(2, 2));
        // Both fragments are polled after the assembly.
        QCOMPARE(rig.polls.count(), 3);
        rig.manager.shelfClosed();
        QCOMPARE(rig.polls.count(), 4);
        QCOMPARE(rig.polls.last().at(0).value<Device*>()->name(), QStringLiteral("000001"));
        QCOMPARE(rig.polls.last().at(1).toBool(), false);
        rig.manager.stopSpeaking();
        QCOMPARE(rig.polls.count(), 4);
    }

    void arrayChanges()
    {
        Rig rig;
        rig.report(A, 1, arrayRecord(2, 1, 2));
        SkerryDevice* lower = rig.report(A, 2, arrayRecord(2, 2));
        QPointer<SkerryDevice> guard(lower);
        QCOMPARE(rig.manager.getDetectedDevices().size(), 1);
        // A change in a detected array releases the whole group.
        lower->update_parameter(false, 3, 0, 29, 3u);
        QCOMPARE(rig.manager.getDetectedDevices().size(), 0);
        QCOMPARE(rig.removed.count(), 1);
        QCOMPARE(rig.disconnects.count(), 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);

        // In a connected group it only raises the mismatch flag.
        SkerryDevice* single = rig.report(A, 7, arrayRecord(1, 1));
        rig.manager.addConnectedSpeakerFromDetected(rig.manager.getDetectedDevices().first());
        QCOMPARE(rig.connects.count(), 1);
        QCOMPARE(rig.connects.last().at(1).toBool(), true);
        QSignalSpy mismatch(single, &SkerryDevice::arrayMismatchChanged);
        single->update_speaker(arrayRecord(2, 1, 8, true));
        QVERIFY(single->isArrayMismatch());
        QCOMPARE(mismatch.count(), 1);
        QCOMPARE(rig.manager.getConnectedDevices().size(), 1);
        // An offline box of a connected group that reappears is connected again.
        rig.manager.addDetectedSpeakerFromRecord(boxRecord(A, 7));
        QCOMPARE(rig.connects.count(), 2);
        // Its service going away changes nothing.
        rig.manager.removeDetectedSpeakerFromRecord(boxRecord(A, 7));
        QCOMPARE(rig.manager.getConnectedDevices().size(), 1);
        rig.manager.removeConnectedSpeaker(rig.manager.getConnectedDevices().first());
        QCOMPARE(rig.removed.count(), 2);

        // A waiting fragment is released silently, polling stopped.
        rig.report(A, 9, arrayRecord(3, 2));
        SkerryDevice* fragment = rig.report(A, 10, arrayRecord(3, 3));
        const int polls = rig.polls.count();
        fragment->update_speaker(arrayRecord(3, 2, 0, true));
        QCOMPARE(rig.manager.getArrayFragmentsCount(), 1);
        QCOMPARE(rig.polls.count(), polls + 1);
        QCOMPARE(rig.polls.last().at(1).toBool(), false);
        QCOMPARE(rig.removed.count(), 2);
        // Only the browser restart meets it again: the serial is free now.
        QVERIFY(rig.meet(A, 10));
    }

    void identify()
    {
        Rig rig;
        SkerryDevice* box = rig.report(A, 1, arrayRecord(1, 1));
        QSignalSpy detected(box, &SkerryDevice::detectedIdentify);
        QSignalSpy connected(box, &SkerryDevice::connectedIdentify);
        rig.manager.identifyDetected(rig.manager.getDetectedDevices().first());
        rig.manager.identifyConnected(rig.manager.getDetectedDevices().first());
        QCOMPARE(detected.count(), 1);
        QCOMPARE(connected.count(), 1);
    }

    // Going, the manager releases its groups with their members, the boxes
    // in triage and the fragments.
    void managerReleasesWhatItHolds()
    {
        QList<QPointer<QObject>> held;
        {
            Rig rig;
            held << rig.report(A, 1, arrayRecord(1, 1)) << rig.report(A, 2, arrayRecord(1, 1))
                 << rig.meet(A, 3) << rig.report(A, 4, arrayRecord(2, 2));
            rig.manager.addConnectedSpeakerFromDetected(rig.manager.getDetectedDevices().first());
            for (Agglomeration* group : rig.manager.getConnectedDevices() + rig.manager.getDetectedDevices())
                held << group;
            QCOMPARE(held.size(), 6);
            QCOMPARE(rig.manager.getTriageDevices().size(), 1);
            QCOMPARE(rig.manager.getArrayFragmentsCount(), 1);
            for (const QPointer<QObject>& object : held)
                QVERIFY(object);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QObject>& object : held)
            QVERIFY(!object);
    }

    // A released box stays alive until the communications side has run every
    // call queued there before the release.
    void releaseWaitsForTheCommunicationsSide()
    {
        QThread comms;
        comms.start();
        QObject context;
        context.moveToThread(&comms);
        QSemaphore gate;
        // Holds the communications side until the test lets it go.
        QMetaObject::invokeMethod(&context, [&gate] { gate.acquire(); }, Qt::QueuedConnection);

        Rig rig;
        rig.manager.setCommsContext(&context);
        QPointer<SkerryDevice> box = rig.report(A, 1, arrayRecord(1, 1));
        rig.manager.removeDetectedSpeakerFromRecord(boxRecord(A, 1));
        QCOMPARE(rig.removed.count(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(box);
        gate.release();
        QTRY_VERIFY(!box);
        QMetaObject::invokeMethod(&context, [&context, &comms] { context.moveToThread(comms.thread()); },
                                  Qt::BlockingQueuedConnection);
        comms.quit();
        comms.wait();
    }
};

QTEST_MAIN(TestSpeakers)
#include "tst_speakers.moc"
