#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>

// What a mixer's recorder and player models take from the connection: the
// status and transport blocks the mixer sends, each handed over as a copy so
// nothing points into the connection's frame. The receiver checks each
// block's length before reading it. Implemented by the recorder models,
// called on their own thread.
class RecorderBlockSink
{
public:
    virtual void handleStatusMessage(const QByteArray& block) = 0;
    // A song list file ("Songs.dat" or "Music.dat") downloaded whole and
    // checked into the private temporary folder.
    virtual void handleTransportFile(const QString& fileName) = 0;
    // Only the multitrack recorder has a transport block; others ignore it.
    virtual void handleTransportMessage(const QByteArray& block) = 0;

protected:
    ~RecorderBlockSink() = default;
};

Q_DECLARE_INTERFACE(RecorderBlockSink, "tessara.RecorderBlockSink")
