// The limits the access limits view offers, per mixer model and layout: the
// bus limits up to the mixer's counts, matrices only where there are
// matrices, the pre-amps and the oscillator only on mixers with more than
// four subgroups, the recorder only where there is one, and the phone
// layout's shorter list; the list follows a change of mixer.

#include "AccessLimit.h"
#include "AccessLimitListModel.h"
#include "AccessLimits.h"
#include "ChannelServices.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "TestHome.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Numbering starts at 1: a count of 3 for "Aux" gives "Aux 1", "Aux 2" and "Aux 3", and a count of
// 0 gives an empty list.
QStringList numbered(const QString& word, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << word + QLatin1Char(' ') + QString::number(i);
    return list;
}

// The areas of the full layout for a mixer with pre-amps and neither
// controller nor recorder.
QStringList fullAreas()
{
    // The order counts as much as the names, because offeredPerModel() compares whole lists. These
    // are 21 entries.
    return { "Input DSP", "Master DSP", "Input Routing", "Master Routing", "Mic Preamps", "Oscillator",
             "Channel Mute", "Channel Solo", "Channel ID", "Pan", "Presets", "Shows", "Quick Access",
             "Mute Groups", "View Groups", "Group Assign", "Masters", "Overview", "Devices", "Settings",
             "I/O Patchbay" };
}

} // namespace

// Each test builds a mixer of one model, hands it to a fresh AccessLimitListModel and reads the
// rows back by name. The limits themselves belong to the process-wide AccessLimits, so the list
// offers a selection of them and not objects of its own.
class tst_AccessLimitListModel : public QObject
{
    Q_OBJECT

    TestHome m_home;

    // The caller takes ownership of the returned device; each test puts it in a unique_ptr.
    static OrvDevice* mixer(int model)
    {
        return OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(model),
                                                                     QStringLiteral("Test"));
    }

private slots:
    void offeredPerModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("expected");

        // One LR, six auxes, one FX, six subgroups and six VCAs make 20 rows, so model 11 expects
        // 41 with the areas added.
        const QStringList buses16 = QStringList { "LR" } + numbered("Aux", 6) + QStringList { "FX" }
            + numbered("Subgroup", 6) + numbered("VCA", 6);
        const QStringList buses32 = QStringList { "LR" } + numbered("Aux", 8) + QStringList { "FX" }
            + numbered("Subgroup", 6) + numbered("VCA", 6);
        // The + binds tighter than <<, so the joined list goes into the row as a single column
        // value.
        QTest::newRow("model 11") << 11 << false << buses16 + fullAreas();
        QTest::newRow("model 12") << 12 << false << buses32 + fullAreas();
        // The phone layout shortens the areas to seven and keeps every bus: 22 + 7 = 29 rows,
        // against 22 + 21 = 43 in the full layout.
        QTest::newRow("model 12, phone")
            << 12 << true
            << buses32 + QStringList { "Channel Mute", "Channel ID", "Pan", "Shows", "Mute Groups", "View Groups", "Devices" };
        // Matrices and a recorder.
        QTest::newRow("model 5") << 5 << false
                                 << QStringList { "LR" } + numbered("Aux", 14) + QStringList { "FX" }
                + numbered("Subgroup", 6) + numbered("VCA", 6) + numbered("Matrix", 6) + fullAreas()
                + QStringList { "Record/Play" };
    }
    void offeredPerModel()
    {
        QFETCH(int, model);
        QFETCH(bool, phone);
        QFETCH(QStringList, expected);
        // Declared before the list, so the list is destroyed first and does not outlive the device
        // it was given.
        std::unique_ptr<OrvDevice> device(mixer(model));
        AccessLimitListModel list;
        // Attached before the layout and the device are set, so the tester watches those changes
        // too. The list is its parent and deletes it.
        new QAbstractItemModelTester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest, &list);
        list.setPhoneLayout(phone);
        list.setDevice(device.get());
        QCOMPARE(list.names(), expected);
        QCOMPARE(list.count(), expected.size());
        // Each row is the process's own limit under that name.
        const QList<AccessLimit*> all = AccessLimits::singleton()->allLimits();
        // The row number is the only link between limitAt(), the two roles and the expected names,
        // so all of them must agree at each row.
        for (int row = 0; row < list.count(); ++row) {
            AccessLimit* limit = list.limitAt(row);
            QVERIFY(all.contains(limit));
            const QModelIndex index = list.index(row);
            QCOMPARE(list.data(index, AccessLimitListModel::NameRole).toString(), expected.at(row));
            QCOMPARE(list.data(index, AccessLimitListModel::LimitRole).value<QObject*>(), limit);
        }
    }

    // A mixer with four subgroups has no pre-amp or oscillator limit.
    void smallMixerLeavesOutPreampsAndOscillator()
    {
        std::unique_ptr<OrvDevice> device(mixer(TolvanEnums::CORVANE_MODEL_ARDWICK));
        AccessLimitListModel list;
        list.setDevice(device.get());
        const QStringList names = list.names();
        QVERIFY(names.contains(QStringLiteral("Input DSP")));
        QVERIFY(!names.contains(QStringLiteral("Mic Preamps")));
        QVERIFY(!names.contains(QStringLiteral("Oscillator")));
        // Four and five sit on either side of this mixer's subgroup count, which shows that the
        // list stops exactly there.
        QVERIFY(names.contains(QStringLiteral("Subgroup 4")));
        QVERIFY(!names.contains(QStringLiteral("Subgroup 5")));
    }

    void sections()
    {
        std::unique_ptr<OrvDevice> device(mixer(12));
        AccessLimitListModel list;
        list.setDevice(device.get());
        for (int row = 0; row < list.count(); ++row) {
            const QString name = list.names().at(row);
            // The trailing space in each prefix requires a separate word, so areas such as
            // "Masters" and "Master DSP" stay out of the buses.
            const bool bus = name == QLatin1String("LR") || name == QLatin1String("FX") || name.startsWith("Aux ")
                || name.startsWith("Subgroup ") || name.startsWith("VCA ") || name.startsWith("Matrix ");
            QCOMPARE(list.data(list.index(row), AccessLimitListModel::SectionRole).toString(),
                     bus ? QStringLiteral("Buses") : QStringLiteral("Areas"));
        }
    }

    void followsTheMixerAndIsEmptyWithout()
    {
        std::unique_ptr<OrvDevice> small(mixer(11));
        std::unique_ptr<OrvDevice> large(mixer(12));
        AccessLimitListModel list;
        new QAbstractItemModelTester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest, &list);
        QCOMPARE(list.count(), 0);
        // The spy is created while the list is empty, so it records the change from no rows to 41
        // and then to 43, two signals in all by the time it is read.
        QSignalSpy counts(&list, &AccessLimitListModel::countChanged);
        list.setDevice(small.get());
        QVERIFY(list.names().contains(QStringLiteral("Aux 6")));
        QVERIFY(!list.names().contains(QStringLiteral("Aux 7")));
        list.setDevice(large.get());
        QVERIFY(list.names().contains(QStringLiteral("Aux 8")));
        QCOMPARE(counts.count(), 2);
        // The mixer going away empties the list.
        large.reset();
        // The device is already destroyed here, so the list has to let go of its old pointer
        // without reading through it.
        list.setDevice(nullptr);
        QCOMPARE(list.count(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_AccessLimitListModel)
#include "tst_accesslimitlistmodel.moc"
