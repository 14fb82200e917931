#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <memory>

#include "Channel.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceFactory.h"
#include "OrvDeviceParameterModel.h"
#include "OrvParameterAccessors.h"
#include "Parameter.h"

// Helpers shared by the channel tests: offline mixers from the factory and
// calls of channel operations and model accessors by name, so that tables
// can name them as the documentation of each operation does.
namespace ChannelTestKit {

using DevicePtr = std::unique_ptr<OrvDevice>;

inline DevicePtr deviceFor(int model)
{
    return DevicePtr(OrvDeviceFactory::singleton()->standardDeviceForModel(
        TolvanEnums::CORVANE_model(model), QStringLiteral("Test")));
}

// Calls a method returning a pointer (Parameter*, MeterParameter*, Channel*)
// by its normalised signature with up to two int or Channel* arguments.
inline void *callPointer(QObject *object, const QByteArray &signature, QGenericArgument a = QGenericArgument(),
                         QGenericArgument b = QGenericArgument())
{
    const int index = object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature));
    if (index < 0) {
        qWarning("no method %s", signature.constData());
        return reinterpret_cast<void *>(quintptr(1)); // never equals a real result
    }
    const QMetaMethod method = object->metaObject()->method(index);
    void *result = nullptr;
    const bool ok = method.invoke(object, Qt::DirectConnection, QGenericReturnArgument(method.typeName(), &result), a, b);
    if (!ok)
        qWarning("call of %s failed", signature.constData());
    return result;
}

// Calls a parameter-model accessor written as in the documentation:
// "inputFader(i)", "soloFader(0)", "talkbackSubgroupAssign(0,i)",
// "inputAuxsendFader(i,n)"; i is the channel instance, n the argument.
inline Parameter *callAccessor(OrvDeviceParameterModel *model, const QString &pattern, int i, int n)
{
    const int open = pattern.indexOf(QLatin1Char('('));
    const QByteArray name = pattern.left(open).toLatin1();
    const QStringList tokens = pattern.mid(open + 1, pattern.size() - open - 2).split(QLatin1Char(','));
    QList<int> args;
    for (const QString &token : tokens) {
        const QString t = token.trimmed();
        args << (t == QLatin1String("i") ? i : t == QLatin1String("n") ? n : t.toInt());
    }
    // The channels' names are not offered to QML and come read-only; here
    // they are only compared by identity.
#define ORV_ACCESSOR1(Result, accessor, a)
#define ORV_ACCESSOR2(Result, accessor, a, b)
#define ORV_NAME_ACCESSOR1(Result, accessor, a) \
    if (name == #accessor) \
        return const_cast<Parameter *>(model->accessor(args.value(0)));
#include "OrvParameterAccessors.def"
#undef ORV_ACCESSOR1
#undef ORV_ACCESSOR2
#undef ORV_NAME_ACCESSOR1
    if (args.size() == 1)
        return static_cast<Parameter *>(callPointer(model, name + "(int)", Q_ARG(int, args.at(0))));
    return static_cast<Parameter *>(callPointer(model, name + "(int,int)", Q_ARG(int, args.at(0)), Q_ARG(int, args.at(1))));
}

inline ParameterList callList(QObject *object, const QByteArray &signature)
{
    ParameterList list;
    if (!QMetaObject::invokeMethod(object, signature.left(signature.indexOf('(')).constData(),
                                   Qt::DirectConnection, Q_RETURN_ARG(ParameterList, list)))
        qWarning("call of %s failed", signature.constData());
    return list;
}

// pid, target and the seven address keys, for readable comparisons.
inline QString address(const Parameter *p)
{
    if (!p)
        return QStringLiteral("null");
    return QStringLiteral("pid %1 target %2 ch %3/%4 sec %5/%6 q %7/%8 kind %9")
        .arg(p->getPid()).arg(p->getTarget())
        .arg(p->getChannel()).arg(p->getChannelInstance())
        .arg(p->getEffect()).arg(p->getEffectInstance())
        .arg(p->getQualifier()).arg(p->getQualifierInstance())
        .arg(p->getParameter());
}

inline QStringList addresses(const ParameterList &list)
{
    QStringList texts;
    for (const Parameter *p : list)
        texts << address(p);
    return texts;
}

} // namespace ChannelTestKit
