// Cost of assembling a mixer object (the heaviest step of adding a mixer)
// and of the lookups its views make afterwards. Prints QBENCHMARK results;
// never run by the test command.
#include <QtTest>

#include <memory>

#include "Channel.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"

// Times building a device for four model numbers, fetching the input channels, and feeding words
// to the snapshot parameters. The last two cases each build a default device before the measured
// block, so its assembly stays out of their figures.
class bench_DeviceFactory : public QObject
{
    Q_OBJECT

private slots:
    void assemble_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("Ardwick") << 1;
        QTest::newRow("Calder") << 5;
        QTest::newRow("Garrow") << 11;
        QTest::newRow("Hollins") << 12;
    }
    void assemble()
    {
        QFETCH(int, model);
        // The device is destroyed at the end of each iteration, so the figure includes teardown.
        QBENCHMARK {
            std::unique_ptr<OrvDevice> device(OrvDeviceFactory::singleton()->standardDeviceForModel(
                TolvanEnums::CORVANE_model(model), QStringLiteral("Bench")));
        }
    }

    void channelLookups()
    {
        std::unique_ptr<OrvDevice> device(OrvDeviceFactory::singleton()->defaultDevice());
        OrvDeviceChannelModel *channels = device->channelModel();
        // The figure is for one pass over the inputs, not one lookup.
        QBENCHMARK {
            for (int i = 0; i < channels->numberOfInputs(); ++i)
                channels->getChannel(OrvEnums::ORVCHANNEL_INPUT, i, Channel::ALWAYS_LINKED_NO);
        }
    }

    void reportRouting()
    {
        std::unique_ptr<OrvDevice> device(OrvDeviceFactory::singleton()->defaultDevice());
        const int snapshotCount = device->parameterModel()->snapshotParameterList().size();
        quint32 word = 0;
        // The flip after each pass makes the words run 0, 1, 0, so a pass never repeats the
        // previous pass's word.
        QBENCHMARK {
            for (int pid = 0; pid < snapshotCount; ++pid)
                device->update_parameter(false, ORV_TARGET_SNAPSHOT, 0, pid, word);
            word ^= 1;
        }
    }
};

QTEST_GUILESS_MAIN(bench_DeviceFactory)
#include "bench_devicefactory.moc"
