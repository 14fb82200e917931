#ifndef SECONDGENERATIONTESTSUPPORT_H
#define SECONDGENERATIONTESTSUPPORT_H

#include "MeterParameter.h"
#include "OrvDeviceParameterModel.h"
#include "OrvT16ParameterModel.h"
#include "OrvT32ParameterModel.h"

#include <QByteArray>
#include <QHash>
#include <QVector>

#include <functional>

// The parameter model of a second-generation model value (9 to 12), built as
// the device factory builds it.
inline OrvDeviceParameterModel* createSecondGenerationModel(int modelValue, QObject* parent = nullptr)
{
    switch (modelValue) {
    case 9:
    case 11:
        return new OrvT16ParameterModel(parent);
    case 10:
    case 12:
        return new OrvT32ParameterModel(parent);
    default:
        return nullptr;
    }
}

inline bool isThirtyTwoChannel(int modelValue)
{
    return modelValue == 10 || modelValue == 12;
}

// Every accessor of the base class that returns a Parameter, callable by name
// with up to two arguments: the 572 per-control accessors (expanded from the
// same list the base declares them from) and the named ones.
struct AccessorCall {
    QByteArray name;
    int arity = 0;
    QByteArray firstArgument;   // the argument names the base declares
    QByteArray secondArgument;
    bool perControl = true;
    std::function<Parameter*(OrvDeviceParameterModel*, int, int)> call;
};

inline const QVector<AccessorCall>& allAccessorCalls()
{
    static const QVector<AccessorCall> calls = [] {
        QVector<AccessorCall> v;
#define ORV_ACCESSOR1(Result, name, a) \
    v.append(AccessorCall{#name, 1, #a, {}, true, \
                          [](OrvDeviceParameterModel* m, int x, int) -> Parameter* { return m->name(x); }});
#define ORV_ACCESSOR2(Result, name, a, b) \
    v.append(AccessorCall{#name, 2, #a, #b, true, \
                          [](OrvDeviceParameterModel* m, int x, int y) -> Parameter* { return m->name(x, y); }});
#include "OrvParameterAccessors.def"
#undef ORV_ACCESSOR1
#undef ORV_ACCESSOR2
#define NAMED(name) \
    v.append(AccessorCall{#name, 0, {}, {}, false, \
                          [](OrvDeviceParameterModel* m, int, int) -> Parameter* { return m->name(); }});
        NAMED(temperature)
        NAMED(lastSnapshot)
        NAMED(snapshotDirty)
        NAMED(rtaEnable)
        NAMED(rtaInputChannel)
        NAMED(functionGeneratorFader)
        NAMED(functionGeneratorFrequency)
        NAMED(functionGeneratorFunction)
        NAMED(functionGeneratorEnable)
        NAMED(soloLocation)
        NAMED(lrDefeat)
        NAMED(imageCrc)
        NAMED(notesCrc)
        NAMED(showName)
#undef NAMED
        return v;
    }();
    return calls;
}

// The accessor of that name with the arity given (imageCrc has two forms).
inline const AccessorCall* findAccessor(const QByteArray& name, int arity)
{
    for (const AccessorCall& c : allAccessorCalls()) {
        if (c.name == name && c.arity == arity)
            return &c;
    }
    return nullptr;
}

#endif // SECONDGENERATIONTESTSUPPORT_H
