#pragma once

#include <QByteArray>
#include <QtGlobal>

// The standard CRC-32 (reflected polynomial 0xEDB88320, initial value all
// ones, final complement) for the stored files of the lower layers (shows,
// snapshots, pictures, notes). It gives the same value as the connection's
// CRC32_bytes, which the lower layers may not include. Thread-safe: the
// table is built at compile time.
quint32 fileChecksum(const void* data, qint64 length);
inline quint32 fileChecksum(const QByteArray& bytes)
{
    return fileChecksum(bytes.constData(), bytes.size());
}
