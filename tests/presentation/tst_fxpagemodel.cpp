// The effects view's rows of one FX return on an offline mixer's effects
// model: which rows each page holds (hidden rows left out, a second page
// exactly when row k + 1 exists), each row's control, the tap rows and their
// labels, the sweep-filter type's five positions, and the rows following the
// return's type whoever changes it.

#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "FxPageModel.h"
#include "FxParameterModel.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"
#include "ParameterFormatter.h"
#include "Taper.h"
#include "TaperDistributor.h"
#include "TestHome.h"

namespace {

using DevicePtr = std::unique_ptr<OrvDevice>;
using Setter = ParameterEnums::SPECIAL_SETTER;

// The caller owns the device. Each test run makes its own, so a type reported for one data row
// cannot carry over into the next.
DevicePtr mixer()
{
    return DevicePtr(OrvDeviceFactory::singleton()->defaultDevice());
}

// The mixer reports the return's type, as the connection hands it over.
void reportType(OrvDevice* device, int fx, int type)
{
    Parameter* id = device->parameterModel()->fxTypeid(fx);
    // Goes in as a value received from outside with the device as setter, unlike setValueFromQml,
    // which followsTheType uses for a pick in the interface.
    id->externalValueReceived(false, uint(type), Setter::SETTER_DEVICE);
}

// The row numbers of the page now showing, in display order. A list index is not a row number,
// because hidden rows leave gaps: for the mono delay, index 1 is row 4.
QList<int> rowsOf(const FxPageModel& page)
{
    QList<int> rows;
    for (int i = 0; i < page.rowCount(); ++i)
        rows << page.data(page.index(i), FxPageModel::RowRole).toInt();
    return rows;
}

// Searches only the page now showing. The result is -1 both for a hidden row and for one on
// another page, so a caller after a high row number must first set enough rows per page.
int indexOfRow(const FxPageModel& page, int row)
{
    for (int i = 0; i < page.rowCount(); ++i) {
        if (page.data(page.index(i), FxPageModel::RowRole).toInt() == row)
            return i;
    }
    return -1;
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. The home is
// shared by all tests, while devices and pages are local to each run. The device is usually
// declared before the page, so the page is destroyed first.
class TestFxPageModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> home;

private slots:
    void initTestCase() { home.reset(new TestHome); }

    // Page p holds rows 1 + p k to k + p k, without the hidden ones; the
    // second page exists exactly when row k + 1 does.
    void pages_data()
    {
        // rowsPerPage is the k of the rule above. It counts row numbers, not visible rows: with 8,
        // the plate reverb's first page covers rows 1 to 8 but shows seven, since row 1 is hidden.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rowsPerPage");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QList<int>>("page0");
        QTest::addColumn<QList<int>>("page1");
        QTest::newRow("plate reverb, 8") << 2 << 8 << 2 << QList<int>{ 2, 3, 4, 5, 6, 7, 8 }
                                         << QList<int>{ 9, 10, 11, 12, 13 };
        // Twelve per page puts the boundary just before the plate reverb's last row, 13, so the
        // second page holds that row alone. One more per page, as in the next case, and the second
        // page is gone.
        QTest::newRow("plate reverb, 12: row 13 exists") << 2 << 12 << 2
                                                         << QList<int>{ 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }
                                                         << QList<int>{ 13 };
        QTest::newRow("plate reverb, 13: no row 14") << 2 << 13 << 1
                                                     << QList<int>{ 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 }
                                                     << QList<int>{};
        QTest::newRow("gated reverb, 13: its release") << 9 << 13 << 2
                                                       << QList<int>{ 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 }
                                                       << QList<int>{ 14 };
        // Row 3 is hidden in the middle of the range, so the list closes up around it. The stereo
        // delay below shows the same row.
        QTest::newRow("mono delay") << 11 << 8 << 1 << QList<int>{ 2, 4, 5 } << QList<int>{};
        QTest::newRow("stereo delay") << 13 << 8 << 1 << QList<int>{ 2, 3, 4, 5 } << QList<int>{};
        QTest::newRow("mono chorus: voices shown") << 19 << 8 << 1 << QList<int>{ 1, 2, 3, 4, 5, 6 } << QList<int>{};
        // The three sweep filter types share rows 1, 3 to 9 and 14, and differ in the rest: 15 for
        // manual, 10 and 11 for auto, 12 and 13 for LFO.
        QTest::newRow("sweep filter manual") << 23 << 8 << 2 << QList<int>{ 1, 3, 4, 5, 6, 7, 8 }
                                             << QList<int>{ 9, 14, 15 };
        QTest::newRow("sweep filter auto") << 24 << 8 << 2 << QList<int>{ 1, 3, 4, 5, 6, 7, 8 }
                                           << QList<int>{ 9, 10, 11, 14 };
        QTest::newRow("sweep filter LFO") << 25 << 8 << 2 << QList<int>{ 1, 3, 4, 5, 6, 7, 8 }
                                          << QList<int>{ 9, 12, 13, 14 };
        // Rows 1 to 16 fit on one page, so the gaps at 2, 10 and 11 fall inside it and eleven rows
        // are left.
        QTest::newRow("sweep filter LFO, 16") << 25 << 16 << 1
                                              << QList<int>{ 1, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14 } << QList<int>{};
        QTest::newRow("fewer than 8 per page are 8") << 2 << 3 << 2 << QList<int>{ 2, 3, 4, 5, 6, 7, 8 }
                                                     << QList<int>{ 9, 10, 11, 12, 13 };
        // With no type there are no pages at all, not one empty page. A type beyond the tables
        // behaves the same, yet fxType still reports the number received, here 40.
        QTest::newRow("none") << 0 << 8 << 0 << QList<int>{} << QList<int>{};
        QTest::newRow("type outside the tables") << 40 << 8 << 0 << QList<int>{} << QList<int>{};
    }
    void pages()
    {
        QFETCH(int, type);
        QFETCH(int, rowsPerPage);
        QFETCH(int, pageCount);
        QFETCH(QList<int>, page0);
        QFETCH(QList<int>, page1);
        DevicePtr device = mixer();
        // Return 1 is used so that a page which ignored setFxIndex and stayed on return 0 would
        // fail.
        reportType(device.get(), 1, type);
        FxPageModel page;
        page.setFxModel(device->fxParameterModel());
        page.setFxIndex(1);
        page.setRowsPerPage(rowsPerPage);
        QCOMPARE(page.fxType(), type);
        QCOMPARE(page.pageCount(), pageCount);
        QCOMPARE(rowsOf(page), page0);
        QCOMPARE(page.count(), page0.size());
        // Asked for even where there is no second page. The request then ends at page 0, and the
        // rows must still be those of the first page, or none when there are no pages.
        page.setPage(1);
        QCOMPARE(page.page(), pageCount > 1 ? 1 : 0);
        QCOMPARE(rowsOf(page), pageCount > 1 ? page1 : page0);
        // Each row is the effects model's own parameter of that row.
        for (int i = 0; i < page.rowCount(); ++i) {
            const int row = page.data(page.index(i), FxPageModel::RowRole).toInt();
            // Compares pointers, so a copy holding equal values would not pass. The loop covers
            // the page left showing above: the second where it exists, else the first.
            QCOMPARE(page.data(page.index(i), FxPageModel::ParameterRole).value<QObject*>(),
                     device->fxParameterModel()->parameterAt(1, type, row));
        }
    }

    // What each row's control is: five positions for the sweep type, two
    // buttons where the formatter names them, else a slider with its taper
    // (the depth's travel from 0.1, the waveform's to reverse saw).
    void controls_data()
    {
        // The values column holds what each button writes, in the order of the names. It stays
        // empty for controls without buttons, and the test then expects empty lists from the page.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<double>("travelStart");
        QTest::addColumn<double>("travelEnd");
        const int slider = FxPageModel::SliderControl;
        const int buttons = FxPageModel::ButtonsControl;
        // NaN marks a control that has no travel and so must have no taper. Zero could not serve,
        // because it is a real start of travel for the waveform rows.
        const double none = qQNaN();
        QTest::newRow("plate decay") << 2 << 3 << slider << "Decay" << QStringList() << QVariantList() << 1.0 << 3.0;
        QTest::newRow("mono chorus voices") << 19 << 5 << buttons << "Voices" << QStringList{ "One", "Two" }
                                            << QVariantList{ 0, 2 } << none << none;
        // Same labels as the mono chorus but other values: One writes 1 and Two writes 3 here,
        // against 0 and 2 there. The values therefore depend on the type, not just on the label.
        QTest::newRow("stereo chorus voices") << 20 << 5 << buttons << "Voices" << QStringList{ "One", "Two" }
                                              << QVariantList{ 1, 3 } << none << none;
        QTest::newRow("chorus depth from 0.1") << 19 << 2 << slider << "Depth" << QStringList() << QVariantList()
                                               << 0.1 << 1.0;
        QTest::newRow("chorus waveform to reverse saw") << 19 << 4 << slider << "Waveform" << QStringList()
                                                        << QVariantList() << 0.0 << 4.0;
        QTest::newRow("phaser waveform") << 16 << 3 << slider << "Waveform" << QStringList() << QVariantList() << 0.0
                                         << 4.0;
        QTest::newRow("rotary acceleration") << 18 << 3 << buttons << "Acceleration" << QStringList{ "Slow", "Fast" }
                                             << QVariantList{ 0.25, 0.75 } << none << none;
        QTest::newRow("flanger width") << 21 << 7 << buttons << "Width" << QStringList{ "Narrow", "Wide" }
                                       << QVariantList{ 0, 0.7 } << none << none;
        QTest::newRow("sweep enable") << 25 << 1 << buttons << "Enable" << QStringList{ "Off", "On" }
                                      << QVariantList{ 0, 1 } << none << none;
        QTest::newRow("sweep type") << 25 << 3 << int(FxPageModel::SweepTypeControl) << "Sweep Type" << QStringList()
                                    << QVariantList() << none << none;
        QTest::newRow("sweep upper freq") << 25 << 4 << slider << "Upper Freq" << QStringList() << QVariantList()
                                          << 20.0 << 20000.0;
    }
    void controls()
    {
        QFETCH(int, type);
        QFETCH(int, row);
        QFETCH(int, control);
        QFETCH(QString, name);
        QFETCH(QStringList, buttons);
        QFETCH(QVariantList, values);
        QFETCH(double, travelStart);
        QFETCH(double, travelEnd);
        DevicePtr device = mixer();
        reportType(device.get(), 0, type);
        FxPageModel page;
        page.setFxModel(device->fxParameterModel());
        // Sixteen per page puts every row of the table on the first page, so indexOfRow finds it
        // without paging. The return index is left at its default, which has to be 0 to match the
        // type reported above.
        page.setRowsPerPage(16);
        const int i = indexOfRow(page, row);
        // QVERIFY leaves the function on failure, so an index of -1 never reaches the reads below.
        QVERIFY(i >= 0);
        const QModelIndex at = page.index(i);
        QCOMPARE(page.data(at, FxPageModel::ControlRole).toInt(), control);
        QCOMPARE(page.data(at, FxPageModel::NameRole).toString(), name);
        QCOMPARE(page.data(at, FxPageModel::ButtonNamesRole).toStringList(), buttons);
        const QVariantList written = page.data(at, FxPageModel::ButtonValuesRole).toList();
        // The sizes must match before the loop indexes both lists by the same counter. Values are
        // compared as doubles because the table mixes whole numbers and fractions.
        QCOMPARE(written.size(), values.size());
        for (int b = 0; b < values.size(); ++b)
            QCOMPARE(written.at(b).toDouble(), values.at(b).toDouble());

        // The cast gives null when the role holds no taper, which is the expected result for
        // buttons and the sweep type, and is also allowed for a slider.
        auto* taper = qobject_cast<Taper*>(page.data(at, FxPageModel::TaperRole).value<QObject*>());
        // The parameter of the row under test, whatever its number, not of row 0.
        auto* row0 = qobject_cast<Parameter*>(page.data(at, FxPageModel::ParameterRole).value<QObject*>());
        QVERIFY(row0);
        // NaN compares unequal even to itself, so the marker has to be tested with qIsNaN.
        if (qIsNaN(travelStart)) {
            QVERIFY(!taper);
        } else if (taper) {
            // The percent argument runs from 0 to 1. The tolerances are absolute, and the one at
            // the far end is wider because travel can end at values as large as 20000.
            QVERIFY(qAbs(taper->valueFromPercent(0) - travelStart) < 1e-5);
            QVERIFY(qAbs(taper->valueFromPercent(1) - travelEnd) < 1e-3);
        } else {
            // Linear over the row's own range.
            QCOMPARE(row0->getMin().toDouble(), travelStart);
            // Without a taper the slider's ends are the parameter's own limits, so the plate decay
            // would need a minimum of 1 and a maximum of 3.
            QCOMPARE(row0->getMax().toDouble(), travelEnd);
        }
    }

    // The frequency rows take the formatter's EQ taper, the same object every
    // EQ control uses.
    void formatterTaper()
    {
        DevicePtr device = mixer();
        reportType(device.get(), 0, 23);
        FxPageModel page;
        page.setFxModel(device->fxParameterModel());
        // Row 4 is visible for this type, and a page never covers fewer than 8 row numbers, so it
        // is on the first page at any page size.
        const int i = indexOfRow(page, 4);
        QCOMPARE(page.data(page.index(i), FxPageModel::TaperRole).value<QObject*>(),
                 TaperDistributor::singleton()->eqFrequencyTaper());
    }

    // The tap buttons feed the last visible delay rows; a button shows only
    // with the formatter's label.
    void taps_data()
    {
        // A row of -1 stands for no tap parameter and is turned into a null pointer in the test.
        // An empty label means that no button shows.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("row1");
        QTest::addColumn<QString>("label1");
        QTest::addColumn<int>("row2");
        QTest::addColumn<QString>("label2");
        QTest::newRow("mono delay") << 11 << 2 << "Tap" << -1 << "";
        QTest::newRow("tape echo") << 12 << 2 << "Tap" << -1 << "";
        // With two delay rows the first tap takes the lower one: row 2 is Tap L and row 3 is Tap
        // R.
        QTest::newRow("stereo delay") << 13 << 2 << "Tap L" << 3 << "Tap R";
        QTest::newRow("ping pong") << 14 << 2 << "Tap L" << 3 << "Tap R";
        QTest::newRow("multitap") << 15 << 2 << "Tap 1" << 3 << "Tap 2";
        QTest::newRow("mod delay") << 22 << 3 << "Tap" << -1 << "";
        // A tap parameter can exist without a label. The page still returns row 3 here, so whoever
        // shows the button has to go by the label and not by the pointer.
        QTest::newRow("chorus: a delay row, no tap") << 19 << 3 << "" << -1 << "";
        QTest::newRow("hall reverb") << 7 << -1 << "" << -1 << "";
        QTest::newRow("none") << 0 << -1 << "" << -1 << "";
    }
    void taps()
    {
        QFETCH(int, type);
        QFETCH(int, row1);
        QFETCH(QString, label1);
        QFETCH(int, row2);
        QFETCH(QString, label2);
        DevicePtr device = mixer();
        reportType(device.get(), 2, type);
        FxPageModel page;
        page.setFxModel(device->fxParameterModel());
        page.setFxIndex(2);
        FxParameterModel* fx = device->fxParameterModel();
        // Both taps are checked by identity against the effects model's parameter for the same
        // return, type and row.
        QCOMPARE(page.tapParameter1(), row1 < 0 ? nullptr : fx->parameterAt(2, type, row1));
        QCOMPARE(page.tapLabel1(), label1);
        QCOMPARE(page.tapParameter2(), row2 < 0 ? nullptr : fx->parameterAt(2, type, row2));
        QCOMPARE(page.tapLabel2(), label2);
    }

    // The sweep filter's type as five positions.
    void sweepTypePositions_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("position");
        // Positions follow the display order, not the numeric order of the values: values 1, 0, 2,
        // 8 and 3 sit at positions 0 to 4.
        QTest::newRow("1 HPF") << 1.0 << 0;
        QTest::newRow("0 LPF") << 0.0 << 1;
        QTest::newRow("2 PEQ") << 2.0 << 2;
        QTest::newRow("8 bandpass") << 8.0 << 3;
        QTest::newRow("3 shelf") << 3.0 << 4;
        QTest::newRow("within 0.05 above") << 8.04 << 3;
        QTest::newRow("within 0.05 below") << 2.96 << 4;
        // 1.94 is 0.06 away from 2, outside the tolerance, so it matches nothing and falls back to
        // position 0. Value 1 also gives position 0, so the result alone does not tell a match
        // from the fallback.
        QTest::newRow("0.06 off") << 1.94 << 0;
        QTest::newRow("5, another shelf") << 5.0 << 0;
        QTest::newRow("12") << 12.0 << 0;
        QTest::newRow("negative") << -1.0 << 0;
    }
    void sweepTypePositions()
    {
        QFETCH(double, value);
        QFETCH(int, position);
        QCOMPARE(FxPageModel::sweepTypePosition(value), position);
    }

    // The way back from position to value. For the five listed values it undoes sweepTypePosition:
    // 8 gives position 3, and position 3 gives 8.
    void sweepTypeValues_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("value");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("1") << 1 << 0;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("3") << 3 << 8;
        QTest::newRow("4") << 4 << 3;
        // An out-of-range position takes the nearest end: -2 becomes 0 and gives value 1, while 7
        // becomes 4 and gives value 3.
        QTest::newRow("below: clamped to 0") << -2 << 1;
        QTest::newRow("above: clamped to 4") << 7 << 3;
    }
    void sweepTypeValues()
    {
        QFETCH(int, position);
        QFETCH(int, value);
        QCOMPARE(FxPageModel::sweepTypeValue(position), value);
    }

    // The positions' names are what the formatter reads for their values.
    void sweepTypeNamesAreTheFormatters()
    {
        DevicePtr device = mixer();
        Parameter* sweepType = device->fxParameterModel()->sweepfilter_lfo_type(0);
        ParameterFormatter formatter;
        const QStringList names = FxPageModel::sweepTypeNames();
        // Checked first, because the loop runs over the names themselves and an empty list would
        // otherwise pass without comparing anything.
        QCOMPARE(names.size(), 5);
        for (int position = 0; position < names.size(); ++position) {
            // The value is set on a real parameter so that the formatter reads it as it would for
            // any control. Position 3, for example, writes 8 and must read as the fourth name.
            sweepType->setLocalValue(FxPageModel::sweepTypeValue(position), Setter::SETTER_USER);
            QCOMPARE(formatter.readoutForCurrentParameterValue(sweepType, sweepType->getValue(), true),
                     names.at(position));
        }
    }

    // A type reported by the mixer or picked in the interface changes the
    // rows at once and shows the new type's first page.
    void followsTheType()
    {
        DevicePtr device = mixer();
        // Type 7 has a second page, which the move to page 1 below depends on.
        reportType(device.get(), 0, 7);
        FxPageModel page;
        page.setFxModel(device->fxParameterModel());
        page.setPage(1);
        QCOMPARE(page.page(), 1);
        // The spies are connected only after the set-up calls, so their counts start at zero and
        // cover just the changes that follow.
        QSignalSpy rows(&page, &FxPageModel::rowsChanged);
        QSignalSpy pageMoved(&page, &FxPageModel::pageChanged);
        reportType(device.get(), 0, 13);
        // No event loop runs between the report and this check, so the page has to update within
        // the call, with one signal for the whole change and not one per row.
        QCOMPARE(rows.count(), 1);
        QCOMPARE(pageMoved.count(), 1);
        QCOMPARE(page.page(), 0);
        QCOMPARE(page.fxType(), 13);
        QCOMPARE(rowsOf(page), (QList<int>{ 2, 3, 4, 5 }));

        // The same change made from the interface side. The stereo delay had the label Tap L, so
        // the empty label checked below shows that the taps are refreshed along with the rows.
        device->parameterModel()->fxTypeid(0)->setValueFromQml(25);
        QCOMPARE(page.fxType(), 25);
        QCOMPARE(page.pageCount(), 2);
        QCOMPARE(page.tapLabel1(), QString());

        // Another return's change is not this page's.
        reportType(device.get(), 1, 2);
        // Still two: one for the change to 13 and one for the change to 25. The report for return
        // 1 adds none while the page shows return 0.
        QCOMPARE(rows.count(), 2);

        // Another return: its own type.
        page.setFxIndex(1);
        // Type 2 was reported before the page turned to this return, so the page must read the
        // current type on the switch and not wait for the next change.
        QCOMPARE(page.fxType(), 2);
        QCOMPARE(page.typeParameter(), device->parameterModel()->fxTypeid(1));
    }

    // A page whose mixer goes away is empty, and a return outside the mixer
    // has no rows.
    void withoutReturn()
    {
        DevicePtr device = mixer();
        reportType(device.get(), 0, 2);
        FxPageModel page;
        page.setFxModel(device->fxParameterModel());
        QVERIFY(page.count() > 0);
        // The page outlives the device here and still had its effects model set. The calls below
        // must give empty results and not reach into the destroyed model.
        device.reset();
        QCOMPARE(page.count(), 0);
        QCOMPARE(page.pageCount(), 0);
        QCOMPARE(page.typeParameter(), nullptr);

        // Declared after the page, so at the end of the test this device is destroyed first and
        // the page loses its mixer a second time.
        DevicePtr other = mixer();
        page.setFxModel(other->fxParameterModel());
        // Returns count from 0, so the number of returns is the first index past the last one.
        page.setFxIndex(other->fxParameterModel()->numberOfFxReturns());
        QCOMPARE(page.count(), 0);
        QCOMPARE(page.typeParameter(), nullptr);
    }
};

// Runs under a QCoreApplication, without a GUI: the tests read the page's data and signals and
// create no view.
QTEST_GUILESS_MAIN(TestFxPageModel)
#include "tst_fxpagemodel.moc"
