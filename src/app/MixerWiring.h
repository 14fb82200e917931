#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class CarilloDevice;
class ConnectivityManager;
class Device;
class MixerManager;
class OrvDevice;
class Parameter;

// Joins what the layers below cannot know of each other: the current mixer
// with the meter presenters and the recorder, player and local player; and a
// connected mixer's parameters (both ways), recorders and the show library
// with its connection.
class MixerWiring : public QObject
{
    Q_OBJECT

public:
    static MixerWiring* singleton();

    // Each list and manager is attached once, however often this is called.
    void attach(MixerManager* mixers);
    void attach(ConnectivityManager* connectivity);

    // Empties the meter presenters and wires the mixer's online changes to
    // the meters and players; a mixer made current again is not wired twice.
    static void wireCurrentDevice(Device* device);
    // Joins (on) or parts (off) the mixer's parameters, recorders and the
    // show library with the mixer's connection. Runs on the communications
    // thread; the parameters' side is made on the mixer's thread (see
    // ParameterOutbox).
    static void wireConnection(bool on, OrvDevice* mixer, CarilloDevice* connection);
    // Every parameter of the mixer a change of which is sent to it, to be
    // heard (read only).
    static QList<const Parameter*> sentParameters(OrvDevice* mixer);

private:
    explicit MixerWiring(QObject* parent = nullptr);

    QList<QPointer<QObject>> attached;
};
