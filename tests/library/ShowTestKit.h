#pragma once

// Shared fixtures of the show tests: offline mixer objects from the factory
// and small byte helpers.

#include "OrvDevice.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <memory>

using DevicePtr = std::unique_ptr<OrvDevice>;

inline DevicePtr offlineMixer(TolvanEnums::CORVANE_model model)
{
    return DevicePtr(OrvDeviceFactory::singleton()->standardDeviceForModel(model, QStringLiteral("Test")));
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline quint32 wordOf(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

inline void putWord(QByteArray& bytes, int offset, quint32 word)
{
    // Through replace(), which checks the range: a raw store through data()
    // makes GCC's sanitizer build warn about the shared empty array.
    char little[4];
    qToLittleEndian<quint32>(word, little);
    bytes.replace(offset, 4, little, 4);
}

// A value of the parameter other than its current one (numeric formats).
inline QVariant otherValue(Parameter* p)
{
    if (p->getFormat() == TOLVAN_FORMAT_BOOL)
        return !p->getValue().toBool();
    return p->getValue() == p->getMax() ? p->getMin() : p->getMax();
}
