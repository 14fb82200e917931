#include "BinaryJson.h"

#include <QJsonDocument>

// The binary form is deprecated in Qt 5.15 but it is the stored format.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

QByteArray BinaryJson::fromObject(const QJsonObject& object)
{
    return QJsonDocument(object).toBinaryData();
}

bool BinaryJson::toObject(const QByteArray& bytes, QJsonObject* object)
{
    const QJsonDocument document = QJsonDocument::fromBinaryData(bytes, QJsonDocument::Validate);
    if (document.isNull() || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

QT_WARNING_POP
