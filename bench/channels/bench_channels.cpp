// Cost of a 32-channel mixer's channels: building every channel object, and
// asking each channel once for every parameter it hands out (what the mixer
// view, the processing pages and the routing pages do between them).
// Prints QBENCHMARK times and heap figures; never run by the test command.
#include <QtTest>

#include <malloc.h>
#include <memory>

#include "AccessLimits.h"
#include "Channel.h"
#include "MeterParameter.h"
#include "Orv2Brindle32Definition.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "Parameter.h"
#include "TestHome.h"

namespace {

// Counts only blocks carved from the allocator's arenas. A large block that the allocator maps on
// its own is counted in hblkhd instead and does not show here, so the figures are for comparing
// two readings of many small objects.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Every parameter operation of a channel once; index operations over their
// whole range, master operations towards every master. Returns how many
// non-null parameters came back.
int askEverything(Channel *c, const QList<Channel *> &masters, const QList<Channel *> &all)
{
    int found = 0;
    // A null adds nothing, so a channel that lacks a parameter lowers the sum rather than failing.
    const auto count = [&found](const Parameter *p) { found += p ? 1 : 0; };
    const auto countList = [&found](const ParameterList &list) {
        for (const Parameter *p : list)
            found += p ? 1 : 0;
    };
    // The element type is spelled out because a bare braced list needs elements of one identical
    // type to be deduced; here any pointer convertible to const Parameter * may be added.
    for (const Parameter *p : std::initializer_list<const Parameter *> { c->faderParameter(), c->muteParameter(), c->soloParameter(), c->panOrBalParameter(),
                          c->trimParameter(), c->polarityParameter(), c->preAmpGainParameter(),
                          c->preAmp48VParameter(), c->linkParameter(), c->safeParameter(), c->nameParameter(),
                          c->imageIndexParameter(), c->colorIndexParameter(), c->fxTypeidParameter(),
                          c->inputRoutingABSelectParameter(), c->inputRoutingASourceParameter(),
                          c->inputRoutingBSourceParameter(), c->outputRoutingSourceParameter(),
                          c->talkbackAssignSourceParameter(), c->iPadRecordingSourceParameter(),
                          c->sendSourceParameter(), c->useLrPanParameter(), c->useLrMuteParameter(),
                          c->eqEnableParameter(), c->eqModelParameter(), c->hpfEnableParameter(),
                          c->hpfFrequencyParameter(), c->hpfSlopeParameter(), c->lpfEnableParameter(),
                          c->lpfFrequencyParameter(), c->lpfSlopeParameter(), c->geqEnableParameter(),
                          c->gateEnableParameter(), c->gateModelParameter(), c->gateThreshParameter(),
                          c->gateAttackParameter(), c->gateReleaseParameter(), c->gateRangeParameter(),
                          c->gateHoldParameter(), c->compEnableParameter(), c->compModelParameter(),
                          c->compGainParameter(), c->compThreshParameter(), c->compAttackParameter(),
                          c->compReleaseParameter(), c->compRatioParameter(), c->compKneeParameter(),
                          c->alignmentDelayEnableParameter(), c->alignmentDelayDistanceParameter(),
                          c->lrAssignParameter() })
        count(p);
    // The casts give the elements the one type this bare braced list needs, and they compile only
    // while the meter class is fully declared as a Parameter.
    for (Parameter *p : { static_cast<Parameter *>(c->meterParameter()), static_cast<Parameter *>(c->gateInputMeterParameter()),
                          static_cast<Parameter *>(c->gateReductionMeterParameter()),
                          static_cast<Parameter *>(c->gateOutputMeterParameter()),
                          static_cast<Parameter *>(c->compInputMeterParameter()),
                          static_cast<Parameter *>(c->compReductionMeterParameter()),
                          static_cast<Parameter *>(c->compOutputMeterParameter()) })
        count(p);
    // Bands count from 0, so this loop adds at most 16 to the sum: four bands with four parameters
    // each.
    for (int band = 0; band < 4; ++band) {
        count(c->eqTypeParameter(band));
        count(c->eqFrequencyParameter(band));
        count(c->eqGainParameter(band));
        count(c->eqQParameter(band));
    }
    countList(c->geqGainParameters());
    countList(c->stripMeterParameters());
    countList(c->compMeterParameters());
    countList(c->gateMeterParameters());
    countList(c->auxSendFaderParameters());
    countList(c->auxSendMuteParameters());
    countList(c->auxSendPanOrBalParameters());
    countList(c->fxSendFaderParameters());
    countList(c->fxSendMuteParameters());
    countList(c->matrixFaderParameters());
    countList(c->matrixMuteParameters());
    countList(c->matrixPanOrBalParameters());
    countList(c->subGroupAssignParameters());
    countList(c->vcaAssignParameters());
    countList(c->muteGroupAssignParameters());
    countList(c->viewGroupAssignParameters());
    // A channel that is itself in masters is also asked about itself; whatever comes back null is
    // not counted.
    for (Channel *master : masters) {
        count(c->faderParameterForMasterChannel(master));
        count(c->sendMuteParameterForMasterChannel(master));
        count(c->sendPanOrBalParameterForMasterChannel(master));
        count(c->assignParameterForMasterChannel(master));
    }
    countList(c->assignmentParametersFromChannels(all));
    return found;
}

// A channel that is always linked gives three entries, itself and then its two sides: 10 channels
// with 3 of them linked make a list of 16. The list holds plain pointers, valid only as long as
// the channel model lives.
QList<Channel *> everyChannelOf(OrvDeviceChannelModel *channels)
{
    QList<Channel *> list;
    for (Channel *channel : channels->allChannels()) {
        list << channel;
        if (channel->isAlwaysLinked())
            list << channel->leftChannel() << channel->rightChannel();
    }
    return list;
}

} // namespace

// QtTest runs the private slots in the order they are declared, between initTestCase and
// cleanupTestCase, and reportCounts relies on that: it prints what askEveryChannelForEverything
// left in the two counters.
class bench_Channels : public QObject
{
    Q_OBJECT

    TestHome m_home;
    std::unique_ptr<OrvDevice> m_device;
    // Both counters stay 0 when reportCounts is run by name on its own.
    int m_found = 0;
    int m_objects = 0;

private slots:
    void initTestCase()
    {
        AccessLimits::singleton();
        m_device.reset(OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                                              QStringLiteral("Bench")));
    }

    void cleanupTestCase()
    {
        m_device.reset();
    }

    // A channel model with every channel of the 32-channel mixer, built on
    // the mixer's parameter model.
    void buildEveryChannel()
    {
        // Made outside the measured block, so its construction is not part of the time.
        Orv2Brindle32Definition definition;
        // The block is repeated as often as the measurement needs, so each pass deletes the model
        // it built; the time therefore covers building and destroying.
        QBENCHMARK {
            delete OrvDeviceChannelModel::channelModel(m_device.get(), definition);
        }
    }

    void askEveryChannelForEverything()
    {
        OrvDeviceChannelModel *channels = m_device->channelModel();
        // Collected before the timing starts, so fetching the left and right sides is not timed.
        const QList<Channel *> every = everyChannelOf(channels);
        const QList<Channel *> masters = channels->masterChannels();
        const QList<Channel *> all = channels->allChannels();
        // Declared outside the block to be read after it, and reset in each pass: without the
        // reset, 8 passes finding 500 each would report 4000.
        int found = 0;
        QBENCHMARK {
            found = 0;
            for (Channel *channel : every)
                found += askEverything(channel, masters, all);
        }
        QVERIFY(found > 0);
        m_found = found;
        m_objects = int(every.size());
    }

    // Kept apart from the benchmark because QtTest may call a function holding QBENCHMARK several
    // times, which would repeat the line.
    void reportCounts()
    {
        qInfo("%d channel objects, %d parameters found per pass", m_objects, m_found);
    }

    // Each figure is the difference between two neighbouring readings, so the steps must keep
    // their order, and nothing else that allocates should come between them.
    void heap()
    {
        Orv2Brindle32Definition definition;
        const size_t before = heapInUse();
        OrvDeviceChannelModel *model = OrvDeviceChannelModel::channelModel(m_device.get(), definition);
        const size_t built = heapInUse();
        // The list's own storage is still held at the next reading and is counted with the sides.
        const QList<Channel *> every = everyChannelOf(model);
        const size_t withSides = heapInUse();
        int found = 0;
        for (Channel *channel : every)
            found += askEverything(channel, model->masterChannels(), model->allChannels());
        const size_t asked = heapInUse();
        // The divisor is at least 1, so an empty model does not divide by zero.
        qInfo("channel model with %d channels: %zu bytes (%zu per channel)", int(model->allChannels().size()),
              built - before, (built - before) / size_t(qMax(1, model->allChannels().size())));
        qInfo("after every side object exists (%d objects): %zu bytes more", int(every.size()), withSides - built);
        // The difference is printed signed: if the heap shrank from 1200 to 1000 bytes, the
        // unsigned subtraction wraps and the cast turns it into -200.
        qInfo("asking every channel for every parameter (%d found): %zd bytes kept afterwards "
              "(name-parameter connections)", found, ssize_t(asked - withSides));
        // Deleted only after the last reading and the last use of the channel pointers in every.
        delete model;
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(bench_Channels)
#include "bench_channels.moc"
