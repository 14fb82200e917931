#pragma once

#include "carillo_vocabulary.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class FileObject;

// A file while it travels: the file, its bytes (an upload carries them from
// the start, a download receives them), its CRC-32, the error code of a
// refused FILE OPEN (-1 while none), whether a download failed its checks and
// whether it failed only because this computer could not write it down.
class FileTransferObject : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of data.
    FileTransferObject(QString& name, carillo_file_type type, QByteArray* data, QObject* parent = nullptr);
    FileTransferObject(QString& name, carillo_file_type type, QObject* parent = nullptr);
    ~FileTransferObject() override;

    FileObject* file = nullptr;
    QByteArray* data = nullptr;
    quint32 crc = 0;
    qint32 error = -1;
    bool failed = false;
    bool notWritten = false;

private:
    Q_DISABLE_COPY(FileTransferObject)
};
