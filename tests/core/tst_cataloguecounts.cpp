/*
 * Checks for four model numbers that the show-parameter and meter counts from the OrvDeviceInfo
 * singleton equal the list sizes of a newly built parameter model.
 */
#include <QtTest>

#include <memory>

#include "OrvDeviceInfo.h"
#include "OrvT16ParameterModel.h"
#include "OrvT32ParameterModel.h"

// The catalogue's show-parameter and meter counts size show files and the
// meter subscription; they must match the lists the parameter tables build.
class TestCatalogueCounts : public QObject
{
    Q_OBJECT

private slots:
    void countsMatchTheTables_data();
    void countsMatchTheTables();
};

void TestCatalogueCounts::countsMatchTheTables_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("Elstow") << 9;
    QTest::newRow("Fenwick") << 10;
    QTest::newRow("Garrow") << 11;
    QTest::newRow("Hollins") << 12;
}

void TestCatalogueCounts::countsMatchTheTables()
{
    QFETCH(int, model);

    std::unique_ptr<OrvDeviceParameterModel> tables;
    // Models 9 and 11 share the T16 tables, 10 and 12 the T32 ones. Any other number added as a
    // row would also land in the T32 branch.
    if (model == 9 || model == 11)
        tables = std::make_unique<OrvT16ParameterModel>(nullptr);
    else
        tables = std::make_unique<OrvT32ParameterModel>(nullptr);

    const auto m = static_cast<TolvanEnums::CORVANE_model>(model);
    OrvDeviceInfo* info = OrvDeviceInfo::singleton();
    // A failed QCOMPARE leaves the function, so the meter count is then not compared for that row.
    QCOMPARE(tables->showParameterList().size(), info->numberOfShowParametersForModel(m));
    QCOMPARE(tables->meterParameterList().size(), info->numberOfMetersForModel(m));
}

QTEST_GUILESS_MAIN(TestCatalogueCounts)
#include "tst_cataloguecounts.moc"
