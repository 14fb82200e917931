#pragma once

#include "TolvanEnums.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

// What a file was when it was looked at: a file rewritten or replaced since
// (its size, modification time or inode changed) no longer matches.
struct FileStamp
{
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 inode = 0;

    bool operator==(const FileStamp& other) const
    {
        return size == other.size && modifiedNs == other.modifiedNs && inode == other.inode;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }

    // size -1 when the file is missing.
    static FileStamp of(const QString& path);
    static QList<FileStamp> of(const QStringList& paths);
};

// The transfer archive's file work on the thread pool, so that a push or a
// pull leaves the GUI thread free: packing the archive of a push, unpacking
// a pulled one into a work folder and reading the show's checksums there.
// A job touches files only; what it needs of the library's objects is read
// on the GUI thread before it starts.
class TransferArchiveWorker
{
public:
    struct Packed
    {
        bool ok = false;
        QString error;
    };
    // Packs files (each under its bare name, in order) into a new archive at
    // path, deflated at level; nothing is left at path when it fails.
    static QFuture<Packed> pack(const QStringList& files, const QString& path, int level);

    struct Unpacked
    {
        bool ok = false;        // unpacked, with a "Show.meta" for the model
        bool loads = false;     // the unpacked show reads as a show
        QString showFolder;     // inside the work folder
        quint32 storedCrc = 0;  // the checksum stored in its "Show.dat"
        quint32 crc = 0;        // the show's checksum after any upgrade
        bool notWritten = false;  // not ok for this computer's disk (a file not written)
    };
    // Unpacks the archive into "show" inside workFolder (a fresh folder the
    // caller owns and removes) and reads the show there.
    static QFuture<Unpacked> unpack(const QString& zipPath, const QString& workFolder,
                                    TolvanEnums::CORVANE_model model);
    static Unpacked unpackNow(const QString& zipPath, const QString& workFolder, TolvanEnums::CORVANE_model model);

private:
    TransferArchiveWorker() = delete;
};
