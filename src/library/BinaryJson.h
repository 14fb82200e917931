#pragma once

#include <QByteArray>
#include <QJsonObject>

// Qt's binary JSON, the format of the show index and the preset files.
namespace BinaryJson {

QByteArray fromObject(const QJsonObject& object);
// The object of a validated binary JSON document; false for anything else.
bool toObject(const QByteArray& bytes, QJsonObject* object);

} // namespace BinaryJson
