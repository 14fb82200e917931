// Cost of building the first-generation parameter models: time per build,
// heap per build and bytes per parameter, for one parameter model of each
// family and for a whole mixer object through the device factory, printed
// beside the second-generation figures measured the same way. Plain timing
// printed to stdout; never run by the test command. Meaningful in a Release
// build.
#include "../ParameterModelBench.h"

#include "Ardwick.h"
#include "ArdwickParameterModel.h"
#include "Dunmore.h"
#include "DunmoreParameterModel.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvT16ParameterModel.h"
#include "OrvT32ParameterModel.h"

namespace {

// The one-time cost of a family's shared tables: expanded on first use and
// kept for the life of the process.
void measureTables(const char* what, const std::function<const FirstGenerationTable&()>& table)
{
    const size_t before = heapInUse();
    QElapsedTimer timer;
    timer.start();
    const FirstGenerationTable& t = table();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const size_t after = heapInUse();
    int rows = 0;
    for (int list = int(FirstGenerationList::Snapshot); list <= int(FirstGenerationList::Meter); ++list)
        rows += t.rowCount(FirstGenerationList(list));
    std::printf("%-34s %8.3f ms once                %10.0f bytes kept  %5d rows\n", what, ms,
                double(after - before), rows);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    measureTables("tables, Ardwick", [] { return std::cref(Ardwick::table()); });
    measureTables("tables, Dunmore", [] { return std::cref(Dunmore::table()); });

    auto self = [](QObject* o) { return static_cast<OrvDeviceParameterModel*>(o); };
    measure("parameter model, Dunmore (5, 8)", 100, 20, [] { return new DunmoreParameterModel(nullptr); }, self);
    measure("parameter model, Ardwick (1-3)", 200, 20, [] { return new ArdwickParameterModel(nullptr); }, self);
    measure("parameter model, model 12", 200, 20, [] { return new OrvT32ParameterModel(nullptr); }, self);
    measure("parameter model, model 11", 200, 20, [] { return new OrvT16ParameterModel(nullptr); }, self);

    auto deviceModel = [](QObject* o) { return static_cast<OrvDevice*>(o)->parameterModel(); };
    auto device = [](TolvanEnums::CORVANE_model model) {
        return [model] { return OrvDeviceFactory::singleton()->standardDeviceForModel(model, QStringLiteral("Bench")); };
    };
    measure("whole mixer object, model 5", 50, 10, device(TolvanEnums::CORVANE_MODEL_CALDER), deviceModel);
    measure("whole mixer object, model 1", 50, 10, device(TolvanEnums::CORVANE_MODEL_ARDWICK), deviceModel);
    measure("whole mixer object, model 12", 50, 10, device(TolvanEnums::CORVANE_MODEL_HOLLINS), deviceModel);
    return 0;
}
