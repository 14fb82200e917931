#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "ShowLibraryLink.h"

class OrvDevice;
class Show;

// The one show library (QML _showDatabase). It lives on the GUI thread and is
// the connections' ShowLibraryLink from its creation: they call
// showExistsWithCrc from the communications thread and wait for the other
// operations on the GUI thread.
//
// Stand-in until the library on disk is built: it holds the shows handed to
// addShow in memory, loads them onto a mixer object as its current show, and
// records each operation the connection asks for in operations() (one text
// per call, for example "pushCurrentShowToDevice") so the hand-over can be
// followed. A push makes the current show the pushed show and, 200 ms later,
// locks the mixer's show operations, writes a stand-in archive (an empty
// zip) as "Show.zip" in the private temporary folder and emits
// triggerPushShow with it. A pulled archive is taken when it is a zip file:
// the pulled show is a new in-memory show with the checksum the mixer
// reported (or the library's show with that checksum).
class ShowDatabase : public QObject, public ShowLibraryLink
{
    Q_OBJECT

public:
    static ShowDatabase* singleton();

    QObject* linkContext() override { return this; }

    // Thread-safe.
    bool showExistsWithCrc(quint32 crc) const override;
    void cancelShowPushForDevice(OrvDevice* device) override;

    // Stand-in library content: the show is kept (not owned).
    void addShow(Show* show);
    void removeAllShows();
    // Texts of the operations asked for so far, oldest first; thread-safe.
    QStringList operations() const;
    void clearOperations();

    // The library's default show for the mixer's model (for now an empty
    // show of that model, owned by the library).
    Show* defaultShowForDevice(OrvDevice* device);
    // Loads the show onto the device as its current show (for now without
    // unloading the previous device's show).
    void loadShowOntoDevice(Show* show, OrvDevice* device, OrvDevice* previous);

public slots:
    void pushCurrentShowToDevice(OrvDevice* device) override;
    void loadDevicesCurrentShow(OrvDevice* device) override;
    void loadShowWithCrcOntoDevice(quint32 crc, OrvDevice* device) override;
    bool addPulledShowForDevice(QString zipPath, OrvDevice* device, quint32 crc, bool anyChecksum) override;
    void loadPulledShowOntoDevice(OrvDevice* device) override;
    void loadPushedShowOntoDevice(OrvDevice* device) override;

signals:
    void triggerPushShow(OrvDevice* device, QString zipPath);

private:
    ShowDatabase() = default;
    void record(const QString& text);
    Show* showWithCrc(quint32 crc) const;

    mutable QMutex lock;
    QList<QPointer<Show>> shows;
    QPointer<Show> pulledShow;
    QStringList log;
};
