// Switching between two mixers added by address (two models at one address)
// and the offline mixer, as the devices view picks them, through the
// program's mixer list with its show library: the process's resident memory
// after 1, 10 and 100 cycles, and the mixer objects it keeps. The connection
// side is not wired: nothing is sent, only the objects are built and kept.
//
// Not a test: it asserts nothing and is never run by the test command.
//
// Usage: bench_mixerswitch [cycles]   (100 without)

#include "MixerManager.h"
#include "OrvDevice.h"
#include "TestHome.h"

#include "../BenchProcess.h"

#include <QCoreApplication>
#include <QSet>

#include <cstdio>

int main(int argc, char* argv[])
{
    TestHome home;
    QCoreApplication application(argc, argv);
    const int cycles = argc > 1 ? QByteArray(argv[1]).toInt() : 100;
    MixerManager* mixers = MixerManager::singleton();
    mixers->connectedDevicesEmpty(nullptr);
    const QString address = QStringLiteral("127.0.0.1");
    const auto hollins = TolvanEnums::CORVANE_model(12);
    const auto garrow = TolvanEnums::CORVANE_model(11);
    QSet<Device*> picked;
    const long start = residentKiB();
    std::printf("%-8s  %-14s  %-14s  %-12s  %-12s\n", "cycles", "resident (MB)", "growth (MB)", "kept mixers",
                "distinct");
    std::printf("%-8d  %-14.1f  %-14s  %-12s  %-12s\n", 0, start / 1024.0, "", "", "");
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        mixers->addConnectedMixerFromIPAddress(address, hollins);
        picked.insert(mixers->getCurrentDevice());
        mixers->addConnectedMixerFromIPAddress(address, garrow);
        picked.insert(mixers->getCurrentDevice());
        mixers->addConnectedMixerFromOffline(hollins);
        QCoreApplication::processEvents();
        if (cycle == 1 || cycle == 10 || cycle == cycles || cycle % 25 == 0) {
            const long now = residentKiB();
            std::printf("%-8d  %-14.1f  %-14.1f  %-12d  %-12d\n", cycle, now / 1024.0, (now - start) / 1024.0,
                        int(mixers->getKeptDevices().size()), int(picked.size()));
            std::fflush(stdout);
        }
    }
    return 0;
}
