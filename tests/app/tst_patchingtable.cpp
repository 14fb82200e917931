// The patch panel's table: one row per patching type, each naming the
// sources, destinations and destination parameter the grid shows, read
// through PatchingGrid on the 16- and 32-channel mixers (models 11 and 12)
// and first-generation mixers (models 1 and 5).

#include "Channel.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "PatchingTable.h"
#include "TestHome.h"

#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using R = RootPresenter;
using DevicePtr = std::unique_ptr<OrvDevice>;

// Makes a mixer of the given model number and passes its ownership to the caller. The number is
// cast to the enum unchecked, so callers must give one the factory knows.
DevicePtr deviceFor(int model)
{
    return DevicePtr(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_model(model),
                                                                           QStringLiteral("Test")));
}

} // namespace

// Each test makes its own mixers and a PatchingGrid over them. The grid is given a plain pointer
// to the mixer's channel model, so the mixer normally has to outlive the grid; the last test
// breaks this on purpose.
class tst_PatchingTable : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void oneRowPerType()
    {
        QCOMPARE(patchingRows().size(), 7);
        QSet<int> types;
        for (const PatchingRow& row : patchingRows())
            types << row.type;
        // Seven rows and seven different types together rule out a duplicate, which would
        // otherwise hide a missing type.
        QCOMPARE(types.size(), 7);
        QVERIFY(!types.contains(R::PATCHING_NONE));
        // A type without a row gives null, both for "none" and for 8, a number that no row uses.
        QCOMPARE(patchingRow(R::PATCHING_NONE), nullptr);
        QCOMPARE(patchingRow(8), nullptr);
    }

    // Anchor rows against the channel model's lists and the channel's own
    // operations, named here rather than read from the table.
    void anchorRows_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("type");
        // The types are cast to int because the column is declared as int, and QFETCH must ask for
        // the same type.
        QTest::newRow("A input, 32") << 12 << int(R::PATCHING_A_INPUT);
        QTest::newRow("B input, 16") << 11 << int(R::PATCHING_B_INPUT);
        QTest::newRow("output, 32") << 12 << int(R::PATCHING_OUTPUT);
        QTest::newRow("talkback, 16") << 11 << int(R::PATCHING_TALKBACK);
        QTest::newRow("iPad recording, first generation") << 1 << int(R::PATCHING_IPAD_RECORDING);
    }
    void anchorRows()
    {
        QFETCH(int, model);
        QFETCH(int, type);
        // Declared before the grid, so it is destroyed after it.
        DevicePtr device = deviceFor(model);
        OrvDeviceChannelModel* channels = device->channelModel();
        PatchingGrid grid;
        grid.setChannelModel(channels);
        grid.setPatchingType(type);

        QList<int> sources;
        QList<QObject*> destinations;
        // Holds the channel operation expected for this type, so that one loop below can check
        // every type.
        std::function<Parameter*(Channel*)> parameterOf;
        switch (type) {
        case R::PATCHING_A_INPUT:
            sources = channels->getInputSources();
            destinations = channels->getInputADestinations();
            parameterOf = [](Channel* c) { return c->inputRoutingASourceParameter(); };
            break;
        case R::PATCHING_B_INPUT:
            sources = channels->getInputSources();
            destinations = channels->getInputBDestinations();
            parameterOf = [](Channel* c) { return c->inputRoutingBSourceParameter(); };
            break;
        case R::PATCHING_OUTPUT:
            sources = channels->getOutputSources();
            destinations = channels->getOutputHardwareDestinations();
            parameterOf = [](Channel* c) { return c->outputRoutingSourceParameter(); };
            break;
        case R::PATCHING_TALKBACK:
            sources = channels->getTalkbackSources();
            destinations = channels->getTalkbackDestinations();
            parameterOf = [](Channel* c) { return c->talkbackAssignSourceParameter(); };
            break;
        // Takes iPad recording, the one type among the rows not named above. A row added for a
        // further type needs its own case, or it would be compared with the iPad lists.
        default:
            sources = channels->getIPadSources();
            destinations = channels->getIPadDestinations();
            parameterOf = [](Channel* c) { return c->iPadRecordingSourceParameter(); };
        }
        // Two empty lists would compare equal, so the expected ones are first shown to hold
        // something.
        QVERIFY(!sources.isEmpty());
        QVERIFY(!destinations.isEmpty());
        QCOMPARE(grid.sources(), sources);
        QCOMPARE(grid.destinations(), destinations);
        // Null equals null, so a grid answering null for each column could pass the loop. Counting
        // the real parameters makes sure at least one comparison meant something.
        int withParameter = 0;
        for (int i = 0; i < destinations.size(); ++i) {
            // The destinations are plain QObjects to the grid's users; each is expected to be a
            // Channel, as the lambdas use the result without a check.
            Parameter* expected = parameterOf(qobject_cast<Channel*>(destinations.at(i)));
            withParameter += expected ? 1 : 0;
            QCOMPARE(grid.destinationParameter(i), expected);
        }
        QVERIFY(withParameter > 0);
        QCOMPARE(grid.destinationParameter(-1), nullptr);
        // The size is the first index past the end: with 32 destinations the last is 31, and 32
        // must give null.
        QCOMPARE(grid.destinationParameter(destinations.size()), nullptr);
    }

    // Every row shows a grid on one of the mixers (Dante outputs and iPad
    // recording only on first-generation models): sources, columns and a
    // parameter in some column, so the table cannot pass with nulls.
    void noRowIsEmpty()
    {
        DevicePtr devices[] = {deviceFor(1), deviceFor(5), deviceFor(11), deviceFor(12)};
        for (const PatchingRow& row : patchingRows()) {
            // One of the four mixers is enough, since no single one has to offer every patching
            // type.
            bool shown = false;
            for (const DevicePtr& device : devices) {
                PatchingGrid grid;
                grid.setChannelModel(device->channelModel());
                grid.setPatchingType(row.type);
                const int columns = grid.destinations().size();
                bool someParameter = false;
                for (int i = 0; i < columns; ++i)
                    someParameter = someParameter || grid.destinationParameter(i);
                // Sources and a parameter must be found on the same mixer; sources on one and a
                // parameter on another do not count.
                shown = shown || (someParameter && !grid.sources().isEmpty());
            }
            // The message names the type, as the loop would otherwise not tell which row failed.
            QVERIFY2(shown, qPrintable(QStringLiteral("patching type %1").arg(row.type)));
        }
    }

    void emptyWithoutAModelOrAType()
    {
        DevicePtr device = deviceFor(12);
        PatchingGrid grid;
        // Watches from the start, so that each of the three setter calls before the count is seen.
        QSignalSpy changed(&grid, &PatchingGrid::gridChanged);
        // The type is set before there is a model: the grid must remember it, for setting the
        // model alone fills the grid below.
        grid.setPatchingType(R::PATCHING_A_INPUT);
        QVERIFY(grid.sources().isEmpty());
        QVERIFY(grid.destinations().isEmpty());
        QCOMPARE(grid.destinationParameter(0), nullptr);
        grid.setChannelModel(device->channelModel());
        QVERIFY(!grid.destinations().isEmpty());
        grid.setPatchingType(R::PATCHING_NONE);
        QVERIFY(grid.sources().isEmpty());
        QCOMPARE(grid.destinationParameter(0), nullptr);
        // One signal for each change: the type, the model, and the type back to none.
        QCOMPARE(changed.count(), 3);
        // A mixer that goes away leaves the grid empty.
        grid.setPatchingType(R::PATCHING_A_INPUT);
        // Destroys the channel model while the grid still refers to it. The grid must then answer
        // with an empty list and not read the old pointer.
        device.reset();
        QVERIFY(grid.destinations().isEmpty());
    }
};

// QTEST_MAIN creates a GUI application object when the Qt GUI modules are linked, unlike the
// guiless main, which creates a QCoreApplication.
QTEST_MAIN(tst_PatchingTable)
#include "tst_patchingtable.moc"
