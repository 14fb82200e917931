// Cost of building the second-generation parameter models: time per build
// and heap per parameter, for one parameter model and for a whole mixer
// object through the device factory, and the one-time heap of the parameter
// descriptors the models share. Plain timing printed to stdout; never
// run by the test command. Meaningful in a Release build.
#include "../ParameterModelBench.h"

#include "Brindle32.h"
#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvT16ParameterModel.h"
#include "OrvT32ParameterModel.h"
#include "ParameterDescriptor.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    // The one-time cost of the descriptors the first model-12 build makes:
    // shared by every later build and kept for the life of the process.
    Brindle32::table();
    const size_t beforeDescriptors = heapInUse();
    delete new OrvT32ParameterModel(nullptr);
    const size_t afterDescriptors = heapInUse();
    std::printf("%-34s %8d descriptors  %10.0f bytes kept once  sizeof(Parameter) %d\n",
                "shared descriptors, model 12", ParameterDescriptor::sharedCount(),
                double(afterDescriptors - beforeDescriptors), int(sizeof(Parameter)));

    auto self = [](QObject* o) { return static_cast<OrvDeviceParameterModel*>(o); };
    measure("parameter model, model 12", 200, 20, [] { return new OrvT32ParameterModel(nullptr); }, self);
    measure("parameter model, model 11", 200, 20, [] { return new OrvT16ParameterModel(nullptr); }, self);

    auto deviceModel = [](QObject* o) { return static_cast<OrvDevice*>(o)->parameterModel(); };
    measure("whole mixer object, model 12", 50, 10,
            [] {
                return OrvDeviceFactory::singleton()->standardDeviceForModel(TolvanEnums::CORVANE_MODEL_HOLLINS,
                                                                             QStringLiteral("Bench"));
            },
            deviceModel);
    return 0;
}
