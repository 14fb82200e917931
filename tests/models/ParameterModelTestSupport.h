#pragma once

// What the tests of every generation's parameter models check alike: every
// accessor callable by name, the lists by target, which accessor returns
// which row, anchor rows, list sizes and stereo links. The checks use QTest's
// macros: a caller returns when QTest::currentTestFailed().

#include "MeterParameter.h"
#include "ModelLabels.h"
#include "OrvDeviceParameterModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QtTest>

#include <climits>
#include <functional>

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
// A channel's name comes read-only; here it is only compared by identity.
#define ORV_NAME_ACCESSOR1(Result, name, a) \
    v.append(AccessorCall{#name, 1, #a, {}, true, [](OrvDeviceParameterModel* m, int x, int) -> Parameter* { \
                              return const_cast<Parameter*>(m->name(x)); \
                          }});
#include "OrvParameterAccessors.def"
#undef ORV_ACCESSOR1
#undef ORV_ACCESSOR2
#undef ORV_NAME_ACCESSOR1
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

// The list of a target (ORV_TARGET_METER: the meters).
inline QList<Parameter*> listOf(OrvDeviceParameterModel* m, int target, bool strings)
{
    switch (target) {
    case ORV_TARGET_GLOBAL: return strings ? ModelLabels::global(m) : m->globalParameterList();
    case ORV_TARGET_SHOW: return strings ? m->showStringParameterList() : m->showParameterList();
    case ORV_TARGET_INFO: return m->infoParameterList();
    case ORV_TARGET_SNAPSHOT: return strings ? ModelLabels::snapshot(m) : m->snapshotParameterList();
    default: break;
    }
    QList<Parameter*> meters;
    for (MeterParameter* p : m->meterParameterList())
        meters.append(p);
    return meters;
}

// ---- Which accessor returns which row ---------------------------------------

struct Hit {
    QByteArray accessor;
    int a = 0;
    int b = 0;
    int count = 0;
};

struct Coverage {
    QHash<Parameter*, Hit> hits;
    QStringList faults;
    int accessorsWithResults = 0;
};

// How far an accessor's arguments run on a model.
struct ArgumentRanges {
    int a = 1;
    int b = 1;
    bool lacked = false;   // the model lacks the control: probed with a few small arguments
    bool unknown = false;  // no range known: a fault, the accessor is not called
};

// Calls every accessor with every argument pair from -1 to one past its range
// and records which parameter each call returned. name(snapshot) and
// lrDefeat() are aliases, checked on their own.
inline Coverage cover(OrvDeviceParameterModel* m, const std::function<ArgumentRanges(const AccessorCall&)>& rangesOf)
{
    Coverage cov;
    for (const AccessorCall& c : allAccessorCalls()) {
        if (c.name == "name" || c.name == "lrDefeat")
            continue;
        ArgumentRanges r = rangesOf(c);
        if (r.unknown) {
            cov.faults << QString("no range for %1").arg(QString(c.name));
            continue;
        }
        if (r.lacked) {
            r.a = 2;
            r.b = 2;
        }
        bool any = false;
        const int lastB = c.arity == 2 ? r.b : 0;
        const int firstA = c.arity >= 1 ? -1 : 0;
        const int lastA = c.arity >= 1 ? r.a : 0;
        for (int a = firstA; a <= lastA; ++a) {
            for (int b = (c.arity == 2 ? -1 : 0); b <= lastB; ++b) {
                Parameter* p = c.call(m, a, b);
                const bool inRange = !r.lacked && a >= 0 && a < r.a && b >= 0 && b < r.b;
                if (!p) {
                    if (inRange)
                        cov.faults << QString("%1(%2, %3) is null").arg(QString(c.name)).arg(a).arg(b);
                    continue;
                }
                any = true;
                if (!inRange) {
                    cov.faults << QString("%1(%2, %3) is not null").arg(QString(c.name)).arg(a).arg(b);
                    continue;
                }
                Hit& h = cov.hits[p];
                if (h.count++ > 0) {
                    cov.faults << QString("%1(%2, %3) returns what %4(%5, %6) returns")
                                      .arg(QString(c.name)).arg(a).arg(b)
                                      .arg(QString(h.accessor)).arg(h.a).arg(h.b);
                    continue;
                }
                h.accessor = c.name;
                h.a = a;
                h.b = b;
            }
        }
        if (any && c.perControl)
            ++cov.accessorsWithResults;
    }
    return cov;
}

// ---- Anchor rows ----------------------------------------------------------------

// An anchor row: what one accessor call must return. Fields left at their
// sentinel are not checked.
struct Anchor {
    int model = 0;
    QByteArray accessor;
    int arity = 1;
    int a = 0;
    int b = 0;
    int target = INT_MIN;
    int pid = INT_MIN;
    int linked = INT_MIN;
    int channel = INT_MIN;
    int channelInstance = INT_MIN;
    int section = INT_MIN;
    int sectionInstance = INT_MIN;
    int qualifier = INT_MIN;
    int qualifierInstance = INT_MIN;
    int kind = INT_MIN;
    int format = INT_MIN;
    QVariant min, max, def;

    Anchor& row(int t, int p, int l = INT_MIN) { target = t; pid = p; linked = l; return *this; }
    Anchor& address(int ch, int chi, int s, int si, int q, int qi, int k)
    {
        channel = ch; channelInstance = chi; section = s; sectionInstance = si;
        qualifier = q; qualifierInstance = qi; kind = k;
        return *this;
    }
    Anchor& value(int f, QVariant lo, QVariant hi, QVariant d)
    {
        format = f; min = lo; max = hi; def = d;
        return *this;
    }
    Anchor& defaults(QVariant d) { def = d; return *this; }
};

Q_DECLARE_METATYPE(Anchor)

inline Anchor call(int model, const char* accessor, int a = 0)
{
    Anchor x;
    x.model = model;
    x.accessor = accessor;
    x.a = a;
    return x;
}

inline Anchor call(int model, const char* accessor, int a, int b)
{
    Anchor x = call(model, accessor, a);
    x.arity = 2;
    x.b = b;
    return x;
}

inline Anchor named(int model, const char* accessor)
{
    Anchor x = call(model, accessor, 0);
    x.arity = 0;
    return x;
}

// The anchor's call on m returns the same object every time, as the anchor
// says.
inline void checkAnchor(OrvDeviceParameterModel* m, const Anchor& anchor)
{
    const AccessorCall* c = findAccessor(anchor.accessor, anchor.arity);
    QVERIFY2(c, anchor.accessor.constData());
    Parameter* p = c->call(m, anchor.a, anchor.b);
    QVERIFY(p);
    QCOMPARE(c->call(m, anchor.a, anchor.b), p);

    auto check = [](int expected, int actual, const char* what) {
        if (expected != INT_MIN)
            QVERIFY2(expected == actual,
                     qPrintable(QString("%1: expected %2, got %3").arg(what).arg(expected).arg(actual)));
    };
    check(anchor.target, p->getTarget(), "target");
    check(anchor.pid, p->getPid(), "pid");
    check(anchor.linked, p->getLinkedPid(), "linked pid");
    check(anchor.channel, p->getChannel(), "channel kind");
    check(anchor.channelInstance, p->getChannelInstance(), "channel instance");
    check(anchor.section, p->getEffect(), "section kind");
    check(anchor.sectionInstance, p->getEffectInstance(), "section instance");
    check(anchor.qualifier, p->getQualifier(), "qualifier");
    check(anchor.qualifierInstance, p->getQualifierInstance(), "qualifier instance");
    check(anchor.kind, p->getParameter(), "parameter kind");
    check(anchor.format, p->getFormat(), "format");
    if (anchor.format != INT_MIN) {
        QCOMPARE(p->getMin(), anchor.min);
        QCOMPARE(p->getMax(), anchor.max);
        QCOMPARE(p->getDefaultValue(), anchor.def);
        QCOMPARE(p->getValue(), anchor.def);
    }
}

// ---- Lists --------------------------------------------------------------------

// The sizes of the eight lists: snapshot, global, show, info, the three
// string lists, meters.
inline void checkListSizes(OrvDeviceParameterModel* m, const QVector<int>& sizes)
{
    QCOMPARE(m->snapshotParameterList().size(), sizes[0]);
    QCOMPARE(m->globalParameterList().size(), sizes[1]);
    QCOMPARE(m->showParameterList().size(), sizes[2]);
    QCOMPARE(m->infoParameterList().size(), sizes[3]);
    QCOMPARE(m->snapshotStringParameterList().size(), sizes[4]);
    QCOMPARE(m->globalStringParameterList().size(), sizes[5]);
    QCOMPARE(m->showStringParameterList().size(), sizes[6]);
    QCOMPARE(m->meterParameterList().size(), sizes[7]);
}

// In every list position = pid and the list's target; m owns every row.
inline void checkListPositions(OrvDeviceParameterModel* m)
{
    const struct { int target; bool strings; } lists[] = {
        {ORV_TARGET_SNAPSHOT, false}, {ORV_TARGET_GLOBAL, false}, {ORV_TARGET_SHOW, false},
        {ORV_TARGET_INFO, false}, {ORV_TARGET_SNAPSHOT, true}, {ORV_TARGET_GLOBAL, true},
        {ORV_TARGET_SHOW, true}, {ORV_TARGET_METER, false}};
    for (const auto& l : lists) {
        const QList<Parameter*> list = listOf(m, l.target, l.strings);
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(list.at(i)->getPid(), i);
            QCOMPARE(list.at(i)->getTarget(), l.target);
            QCOMPARE(list.at(i)->parent(), m);
            QCOMPARE(list.at(i)->getFormat() == TOLVAN_FORMAT_STRING, l.strings);
        }
    }
}

// Every stereo link in list is mutual between the same control of instances
// n and n + 1 (odd n), the same accessor returns both for the partner
// channel, and there are linkedRows of them. sameRange: the partners also
// share their range.
inline void checkStereoLinks(const QList<Parameter*>& list, const Coverage& cov, int linkedRows, bool sameRange)
{
    int linked = 0;
    for (Parameter* p : list) {
        const int partnerPid = p->getLinkedPid();
        if (partnerPid == -1)
            continue;
        ++linked;
        const QString where = QString("pid %1 linked with %2").arg(p->getPid()).arg(partnerPid);
        QVERIFY2(partnerPid >= 0 && partnerPid < list.size(), qPrintable(where));
        Parameter* partner = list.at(partnerPid);
        QVERIFY2(partner->getLinkedPid() == p->getPid(), qPrintable(where));
        QVERIFY2(partner->getChannel() == p->getChannel() && partner->getParameter() == p->getParameter()
                     && partner->getEffect() == p->getEffect()
                     && partner->getEffectInstance() == p->getEffectInstance()
                     && partner->getQualifier() == p->getQualifier()
                     && partner->getQualifierInstance() == p->getQualifierInstance()
                     && partner->getFormat() == p->getFormat(),
                 qPrintable(where));
        if (sameRange)
            QVERIFY2(partner->getMin() == p->getMin() && partner->getMax() == p->getMax(), qPrintable(where));
        QVERIFY2(((p->getChannelInstance() - 1) ^ 1) == partner->getChannelInstance() - 1, qPrintable(where));
        const Hit h = cov.hits.value(p);
        const Hit hp = cov.hits.value(partner);
        QVERIFY2(h.count == 1 && hp.count == 1 && h.accessor == hp.accessor && h.b == hp.b && (h.a ^ 1) == hp.a,
                 qPrintable(where + " " + h.accessor + " / " + hp.accessor));
    }
    QCOMPARE(linked, linkedRows);
}

// ---- Model behaviour -------------------------------------------------------------

// An edit from QML of the row at pid of the named list ("snapshot", "global",
// "show", "info", "snapshot-string", "global-string", "show-string") is
// re-emitted by the model; a report from the mixer and a meter edit are not.
inline void checkQmlEditReemitted(OrvDeviceParameterModel* m, const QString& list, int pid, const QVariant& value)
{
    const QHash<QString, QList<Parameter*>> lists = {
        {"snapshot", m->snapshotParameterList()},
        {"global", m->globalParameterList()},
        {"show", m->showParameterList()},
        {"info", m->infoParameterList()},
        {"snapshot-string", ModelLabels::snapshot(m)},
        {"global-string", ModelLabels::global(m)},
        {"show-string", m->showStringParameterList()},
    };
    Parameter* p = lists.value(list).at(pid);
    QSignalSpy spy(m, &OrvDeviceParameterModel::parameterValueChangedFromQml);

    p->setValue(value, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
    QCOMPARE(spy.count(), 0);
    p->setValue(p->getDefaultValue(), ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);

    p->setValueFromQml(value);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Parameter*>(), p);

    // Meters are not connected.
    MeterParameter* meter = m->meterParameterList().at(40);
    meter->setValue(-12.0f, ParameterEnums::SPECIAL_SETTER::SETTER_DEVICE);
    meter->setValueFromQml(-6.0f);
    QCOMPARE(spy.count(), 1);
}

// QML sees the base class, and its invokable accessors reach the model's rows.
inline void checkQmlSeesTheBaseClass(OrvDeviceParameterModel* m)
{
    QCOMPARE(m->metaObject(), &OrvDeviceParameterModel::staticMetaObject);

    Parameter* fader = nullptr;
    QVERIFY(QMetaObject::invokeMethod(m, "inputAuxsendFader", Q_RETURN_ARG(Parameter*, fader), Q_ARG(int, 1),
                                      Q_ARG(int, 2)));
    QCOMPARE(fader, m->inputAuxsendFader(1, 2));
    QVERIFY(fader);

    MeterParameter* band = nullptr;
    QVERIFY(QMetaObject::invokeMethod(m, "rtaMeterBand", Q_RETURN_ARG(MeterParameter*, band), Q_ARG(int, 30)));
    QCOMPARE(band, m->rtaMeterBand(30));
    QVERIFY(band);
}

// Two models of one table share it but not their parameters: an edit on a
// stays there, and b's parameters go with b.
inline void checkModelsAreIndependent(QScopedPointer<OrvDeviceParameterModel>& a,
                                      QScopedPointer<OrvDeviceParameterModel>& b)
{
    QVERIFY(a->inputFader(0) != b->inputFader(0));
    a->inputFader(0)->setValue(-5.0f, ParameterEnums::SPECIAL_SETTER::SETTER_USER);
    QCOMPARE(a->inputFader(0)->getValue().toFloat(), -5.0f);
    QCOMPARE(b->inputFader(0)->getValue().toFloat(), -120.0f);

    QPointer<Parameter> survivor = b->inputFader(0);
    b.reset();
    QVERIFY(survivor.isNull());
    QCOMPARE(a->inputFader(0)->getValue().toFloat(), -5.0f);
}
