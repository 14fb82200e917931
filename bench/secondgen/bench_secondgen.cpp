// Cost of building the second-generation parameter models: time per build
// and heap per parameter, for one parameter model and for a whole mixer
// object through the device factory. Plain timing printed to stdout; never
// run by the test command. Meaningful in a Release build.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvT16ParameterModel.h"
#include "OrvT32ParameterModel.h"

namespace {

size_t heapInUse()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return mallinfo2().uordblks;
}

int parameterCount(OrvDeviceParameterModel* m)
{
    return m->snapshotParameterList().size() + m->globalParameterList().size() + m->showParameterList().size()
           + m->infoParameterList().size() + m->snapshotStringParameterList().size()
           + m->globalStringParameterList().size() + m->showStringParameterList().size()
           + m->meterParameterList().size();
}

// Builds and destroys `rounds` objects for the time, then keeps `kept` alive
// at once for the heap they take.
void measure(const char* what, int rounds, int kept, const std::function<QObject*()>& build,
             const std::function<OrvDeviceParameterModel*(QObject*)>& modelOf)
{
    // Warm-up: the shared tables are built once, on first use, and the
    // allocator settles after a few rounds.
    for (int i = 0; i < 20; ++i)
        delete build();
    heapInUse();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        delete build();
    heapInUse();
    const double msPerBuild = double(timer.nsecsElapsed()) / 1e6 / rounds;

    const size_t before = heapInUse();
    std::vector<QObject*> objects;
    for (int i = 0; i < kept; ++i)
        objects.push_back(build());
    const size_t after = heapInUse();
    const int parameters = parameterCount(modelOf(objects.front()));
    for (QObject* o : objects)
        delete o;
    heapInUse();

    const double bytesPerObject = double(after - before) / kept;
    std::printf("%-34s %8.3f ms per build  %10.0f bytes per build  %5d parameters  %6.0f bytes per parameter\n",
                what, msPerBuild, bytesPerObject, parameters, bytesPerObject / parameters);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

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
