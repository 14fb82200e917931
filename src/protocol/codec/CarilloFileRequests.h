#pragma once

#include "CarilloMessage.h"
#include "carillo_vocabulary.h"

#include <QByteArray>
#include <QString>

// Builders of the file requests of a transfer: file information, open, read
// (GET), write (POST) and close. Each request carries the process id of the
// transfer it belongs to. Stateless; communications thread. Each returns a
// new message or null, as CarilloFrame describes.
class CarilloFileRequests
{
public:
    static CarilloMessage* getFileInfo(quint32 fileId, qint32 processId);
    // [type | (read ? 1 << 31 : 0), packed name]. A name above
    // PackedText::maxTextBytes would name another file if cut: no message.
    static CarilloMessage* openFile(const QString& name, carillo_file_type type, bool read, qint32 processId);
    static CarilloMessage* closeFile(quint32 fileId, qint32 processId);
    // [fileId, size, offset, count].
    static CarilloMessage* getFile(quint32 fileId, quint32 count, quint32 size, quint32 offset, qint32 processId);
    // [fileId, size, offset, count, packed data]: count bytes of data from
    // offset. Count 0 (end of data) carries only the four words. No message
    // when count is not 0 and data is null or holds fewer than offset + count
    // bytes, or when the frame would exceed 65535 words.
    static CarilloMessage* postFile(quint32 fileId, quint32 count, quint32 size, quint32 offset,
                                    const QByteArray* data, qint32 processId);

    CarilloFileRequests() = delete;
};
