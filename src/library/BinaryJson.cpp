#include "BinaryJson.h"

#include <QJsonDocument>
#include <QtEndian>

// The binary form is deprecated in Qt 5.15 but it is the stored format.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

QByteArray BinaryJson::fromObject(const QJsonObject& object)
{
    return QJsonDocument(object).toBinaryData();
}

bool BinaryJson::toObject(const QByteArray& bytes, QJsonObject* object)
{
    // Qt adds the root's declared size to the header size in 32 bits before
    // comparing it with the data: a size near 4 GiB wraps, passes, and its
    // validation then reads far outside the buffer. Check it first.
    constexpr int headerSize = 8;  // "qbjs" and the version
    constexpr int baseSize = 12;   // size, length and kind, table offset
    if (bytes.size() < headerSize + baseSize)
        return false;
    const quint32 rootSize = qFromLittleEndian<quint32>(bytes.constData() + headerSize);
    if (rootSize < quint32(baseSize) || rootSize > quint32(bytes.size() - headerSize))
        return false;
    const QJsonDocument document = QJsonDocument::fromBinaryData(bytes, QJsonDocument::Validate);
    if (document.isNull() || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

QT_WARNING_POP
