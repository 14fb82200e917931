#pragma once

#include "TolvanEnums.h"

#include <QObject>

// The GUI-side list of mixers (QML _mixers). For now only the slot that a
// connection invokes when its mixer ends the connection; the lists of
// detected, connected and kept mixers grow here.
class MixerManager : public QObject
{
    Q_OBJECT

public:
    // The one mixer list, created on first use and kept on the application's
    // thread whichever thread asks first.
    static MixerManager* singleton();

    explicit MixerManager(QObject* parent = nullptr);

public slots:
    // Puts an offline mixer of that model in the connected mixer's place.
    // Invoked by name from the communications thread, blocking queued.
    void addConnectedMixerFromOffline(TolvanEnums::CORVANE_model model, bool fromNotify = false);
};
