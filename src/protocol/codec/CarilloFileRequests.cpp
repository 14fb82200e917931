/*
 * Turns file operations into request messages by laying out their payload words and passing them
 * to CarilloFrame::request. Each builder then stamps the transfer's process id through ofProcess,
 * which lets a null message through so that a failed build reaches the caller as null.
 */
#include "CarilloFileRequests.h"

#include "CarilloFrame.h"
#include "PackedText.h"

namespace {

CarilloMessage* ofProcess(CarilloMessage* m, qint32 processId)
{
    if (m)
        m->setProcessId(processId);
    return m;
}

} // namespace

CarilloMessage* CarilloFileRequests::getFileInfo(quint32 fileId, qint32 processId)
{
    return ofProcess(CarilloFrame::request(CARILLO_ID_GET_INFO, { CARILLO_INFO_FILE, fileId }), processId);
}

CarilloMessage* CarilloFileRequests::openFile(const QString& name, carillo_file_type type, bool read,
                                              qint32 processId)
{
    const QVector<quint32> packed = PackedText::packString(name.toUtf8());
    if (packed.isEmpty())
        return nullptr;
    // Bit 31 marks a read, so the type must stay below it.
    const quint32 word0 = quint32(type) + (read ? (1u << 31) : 0u);
    return ofProcess(CarilloFrame::request(CARILLO_ID_FILE_OPEN, { word0 }, packed), processId);
}

CarilloMessage* CarilloFileRequests::closeFile(quint32 fileId, qint32 processId)
{
    return ofProcess(CarilloFrame::request(CARILLO_ID_FILE_CLOSE, { fileId }), processId);
}

CarilloMessage* CarilloFileRequests::getFile(quint32 fileId, quint32 count, quint32 size, quint32 offset,
                                             qint32 processId)
{
    return ofProcess(CarilloFrame::request(CARILLO_ID_FILE_GET, { fileId, size, offset, count }), processId);
}

CarilloMessage* CarilloFileRequests::postFile(quint32 fileId, quint32 count, quint32 size, quint32 offset,
                                              const QByteArray* data, qint32 processId)
{
    QVector<quint32> words { fileId, size, offset, count };
    if (count > 0) {
        // Added in 64 bits, since an offset near the 32-bit limit plus count would wrap and pass
        // the test.
        if (!data || quint64(offset) + count > quint64(data->size()))
            return nullptr;
        // Data is rounded up to whole words after four leading ones: 5 bytes take 2 + 4 = 6. The
        // largest count that fits is 262124, which also keeps the int cast below in range.
        if ((quint64(count) + 3) / 4 + 4 > CarilloFrame::maxPayloadWords)
            return nullptr;
        words += PackedText::packData(data->constData() + offset, int(count));
    }
    return ofProcess(CarilloFrame::request(CARILLO_ID_FILE_POST, words), processId);
}
