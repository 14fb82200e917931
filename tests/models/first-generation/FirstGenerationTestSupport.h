#ifndef FIRSTGENERATIONTESTSUPPORT_H
#define FIRSTGENERATIONTESTSUPPORT_H

#include "ArdwickParameterModel.h"
#include "DunmoreParameterModel.h"
#include "MeterParameter.h"
#include "OrvDeviceParameterModel.h"

#include <QByteArray>
#include <QVector>

#include <functional>

// Model values as the tests name them: 5 stands for the Dunmore family
// (Calder, Jessop), 1 for the Ardwick family.
constexpr int kDunmoreModel = 5;
constexpr int kArdwickModel = 1;

inline bool isDunmore(int modelValue)
{
    return modelValue == 5 || modelValue == 8;
}

// The parameter model the device factory gives a first-generation model value.
inline OrvDeviceParameterModel* createFirstGenerationModel(int modelValue, QObject* parent = nullptr)
{
    if (isDunmore(modelValue))
        return new DunmoreParameterModel(parent);
    return new ArdwickParameterModel(parent);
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

#endif // FIRSTGENERATIONTESTSUPPORT_H
