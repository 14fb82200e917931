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
    // Show edits of a connection (ShowDatabaseShowEdits.cpp). Stand-in until
    // the show's own remote forms exist: each is recorded in operations()
    // under the show's method name with its arguments; the show name and
    // show parameters reach the show's remote forms.
    void remoteLoadSnapshot(OrvDevice* device, int index) override;
    void remoteStoreSnapshot(OrvDevice* device, int index, quint32 timestamp) override;
    void finishStoreSnapshot(OrvDevice* device) override;
    void remoteNameSnapshot(OrvDevice* device, int index, QString name, quint32 timestamp) override;
    void remoteDeleteSnapshot(OrvDevice* device, int index, quint32 timestamp) override;
    void finishDeleteSnapshot(OrvDevice* device) override;
    void remoteSetShowParameter(OrvDevice* device, quint32 pid, QVariant value, quint32 timestamp) override;
    void remoteSetShowName(OrvDevice* device, QString name, quint32 timestamp) override;
    void remoteAddShowFile(OrvDevice* device, int fileId, QString path, quint32 lockTime) override;
    void remoteRemoveShowFile(OrvDevice* device, int fileId, quint32 lockTime) override;
    void finishSetShowFile(OrvDevice* device, int fileId) override;
    void cancelSetShowFile(OrvDevice* device, int fileId) override;
    quint32 showFileCrc(OrvDevice* device, int fileId) override;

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
