#pragma once

#include <QtGlobal>

class OrvDevice;
class QObject;

// What a connection asks of the show library. The library sits above the
// connection and installs itself at start-up; with none installed no stored
// show is known and the show hand-overs are dropped.
class ShowLibraryLink
{
public:
    virtual ~ShowLibraryLink();

    // Called from the communications thread.
    virtual bool showExistsWithCrc(quint32 crc) const = 0;

    // The object on whose thread the hand-overs below run; the connection
    // waits for each (blocking queued).
    virtual QObject* linkContext() = 0;
    virtual void loadShowWithCrcOntoDevice(quint32 crc, OrvDevice* device) = 0;
    virtual void pushCurrentShowToDevice(OrvDevice* device) = 0;
    virtual void loadDevicesCurrentShow(OrvDevice* device) = 0;
    virtual void cancelShowPushForDevice(OrvDevice* device) = 0;
    virtual bool addPulledShowForDevice(QString zipPath, OrvDevice* device, quint32 crc, bool anyChecksum) = 0;
    virtual void loadPulledShowOntoDevice(OrvDevice* device) = 0;
    virtual void loadPushedShowOntoDevice(OrvDevice* device) = 0;

    static void install(ShowLibraryLink* link);
    static ShowLibraryLink* installed();

    // Each runs on the library's thread; false when none is installed or the
    // program is quitting.
    static bool showExists(quint32 crc);
    static bool loadShowWithCrc(quint32 crc, OrvDevice* device);
    static bool pushCurrentShow(OrvDevice* device);
    static bool loadCurrentShow(OrvDevice* device);
    static bool cancelPush(OrvDevice* device);
    // False also when the library did not take the archive.
    static bool addPulledShow(const QString& zipPath, OrvDevice* device, quint32 crc, bool anyChecksum);
    static bool loadPulledShow(OrvDevice* device);
    static bool loadPushedShow(OrvDevice* device);
};
