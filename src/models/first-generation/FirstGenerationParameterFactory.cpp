/*
 * Turns a stored table row into a live Parameter. Both public overloads unpack their descriptor
 * and hand the fields to one file-local function, which translates the codes into OrvEnums kinds,
 * constructs the object and sets its QML ownership. A label row takes the same path with zero raw
 * words.
 */
#include "FirstGenerationParameterFactory.h"

#include "Parameter.h"

#include <QQmlEngine>

namespace {

Parameter* create(QObject* parent, int pid, Orv_target target, const FirstGenerationCodeMap& map, qint32 channel,
                  qint32 channelInstance, qint32 effect, qint32 effectInstance, qint32 qualifier,
                  qint32 qualifierInstance, qint32 parameter, qint32 linkedRow, quint16 format, quint32 rawMin,
                  quint32 rawMax, quint32 rawDefault)
{
    // The qualifier is translated without the family map because it is stored as an enum value. A
    // linkedRow of -1 becomes 0xFFFFFFFF in the unsigned argument, the same word the interim label
    // rows use for no link.
    Parameter* p = new Parameter(parent, unsigned(pid), TOLVAN_format(format), int(target), map.channelKind(channel),
                                 quint16(channelInstance), map.sectionKind(effect), quint16(effectInstance),
                                 FirstGenerationCodeMap::qualifier(qualifier), quint16(qualifierInstance),
                                 map.parameterKind(parameter), unsigned(linkedRow), rawMin, rawMax, rawDefault,
                                 false);
    QQmlEngine::setObjectOwnership(p, QQmlEngine::CppOwnership);
    return p;
}

} // namespace

Parameter* FirstGenerationParameterFactory::create(QObject* parent, int pid, Orv_target target,
                                                   const FirstGenerationParameterDescriptor& row,
                                                   const FirstGenerationCodeMap& map)
{
    // The leading :: is needed: inside the class, plain `create` would find only the member
    // overloads and hide the file-local function.
    return ::create(parent, pid, target, map, row.channel, row.channelInstance, row.effect, row.effectInstance,
                    row.qualifier, row.qualifierInstance, row.parameter, row.linkedRow, row.format, row.rawMinimum,
                    row.rawMaximum, row.rawDefault);
}

Parameter* FirstGenerationParameterFactory::create(QObject* parent, int pid, Orv_target target,
                                                   const FirstGenerationLabelDescriptor& row,
                                                   const FirstGenerationCodeMap& map)
{
    return ::create(parent, pid, target, map, row.channel, row.channelInstance, row.effect, row.effectInstance,
                    row.qualifier, row.qualifierInstance, row.parameter, row.linkedRow, row.format, 0, 0, 0);
}
