#pragma once

// The measurement the parameter-model benchmarks of every generation share:
// time and heap per build of a parameter model or a whole mixer object.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "OrvDeviceParameterModel.h"

// Heap in use, the large blocks the allocator maps on its own included (a
// table's row vectors are such blocks).
inline size_t heapInUse()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

inline int parameterCount(OrvDeviceParameterModel* m)
{
    return m->snapshotParameterList().size() + m->globalParameterList().size() + m->showParameterList().size()
           + m->infoParameterList().size() + m->snapshotStringParameterList().size()
           + m->globalStringParameterList().size() + m->showStringParameterList().size()
           + m->meterParameterList().size();
}

// Builds and destroys `rounds` objects for the time, then keeps `kept` alive
// at once for the heap they take.
inline void measure(const char* what, int rounds, int kept, const std::function<QObject*()>& build,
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
