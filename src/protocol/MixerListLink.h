#pragma once

#include "TolvanEnums.h"

class QObject;

// What a connection asks of the mixer list: taking back a mixer that went
// offline. The list sits above the connection and installs itself when it is
// created; with none installed the request is dropped.
class MixerListLink
{
public:
    virtual ~MixerListLink();

    // The object on whose thread the request runs; the connection waits.
    virtual QObject* linkContext() = 0;
    // The connected mixer of that model returns to the offline mixers.
    virtual void addConnectedMixerFromOffline(TolvanEnums::CORVANE_model model, bool fromNotify) = 0;
    // The mixer the user works on now (compared only).
    virtual const QObject* currentMixer() const = 0;

    static void install(MixerListLink* link);
    static MixerListLink* installed();

    // The mixer of a connection that ends returns to the offline mixer of its
    // model, when it is still the one the user works on: the user may have
    // picked another meanwhile, or left it (mixer null). Runs on the list's
    // thread; false when none is installed or the program is quitting.
    static bool returnToOffline(const QObject* mixer, TolvanEnums::CORVANE_model model);
};
