/*
 * Turns a table row into a Parameter object. Both public overloads unpack their row type and meet
 * in one local function, which translates the codes, constructs the object and settles its
 * ownership.
 */
#include "BrindleParameterFactory.h"

#include "Parameter.h"

#include <QQmlEngine>

namespace {

Parameter* create(QObject* parent, int pid, Orv_target target, qint32 channel, quint16 channelInstance,
                  qint32 section, quint16 sectionInstance, qint32 qualifier, quint16 qualifierInstance,
                  BrindleParameterCode parameter, qint32 linkedRow, quint16 format, quint32 rawMin, quint32 rawMax,
                  quint32 rawDefault)
{
    // The link is handed over as unsigned, so a row number of -1 arrives as 4294967295. The row's
    // destinationLinkRow is not passed on.
    Parameter* p = new Parameter(parent, unsigned(pid), TOLVAN_format(format), int(target),
                                 BrindleCodeMap::channelKind(channel), channelInstance,
                                 BrindleCodeMap::sectionKind(section), sectionInstance,
                                 BrindleCodeMap::qualifier(qualifier), qualifierInstance,
                                 BrindleCodeMap::parameterKind(parameter), unsigned(linkedRow), rawMin, rawMax,
                                 rawDefault, false);
    // Set explicitly so that it also holds for a parameter created with a null parent, which the
    // QML engine could otherwise claim and collect.
    QQmlEngine::setObjectOwnership(p, QQmlEngine::CppOwnership);
    return p;
}

} // namespace

Parameter* BrindleParameterFactory::create(QObject* parent, int pid, Orv_target target,
                                           const BrindleParameterDescriptor& row)
{
    // The leading :: reaches the local function above. A plain create would find only the class's
    // own overloads, which hide it.
    return ::create(parent, pid, target, row.channel, row.channelInstance, row.section, row.sectionInstance,
                    row.qualifier, row.qualifierInstance, row.parameter, row.linkedRow, row.format, row.rawMinimum,
                    row.rawMaximum, row.rawDefault);
}

Parameter* BrindleParameterFactory::create(QObject* parent, int pid, Orv_target target,
                                           const BrindleLabelDescriptor& row)
{
    return ::create(parent, pid, target, row.channel, row.channelInstance, row.section, row.sectionInstance,
                    row.qualifier, row.qualifierInstance, row.parameter, row.linkedRow, row.format, 0, 0, 0);
}
