/*
 * Resets, copies and pastes an effects processor whose set of parameters depends on its type. Each
 * operation gets the mixer's effects rows through rowsOf, reads the type, and uses it with the
 * channel's instance to find the row parameters. Rows that a pasted map lacks are collected and
 * reset in one batch at the end.
 */
#include "FXPresetData.h"

#include "Channel.h"
#include "Parameter.h"

namespace {

QString rowKey(int row)
{
    return QStringLiteral("fxgeneric_") + QString::number(row);
}

// The effects rows of the channel's mixer; null without a type parameter or
// an effects model.
PresetValues::FxRows *rowsOf(Channel *channel)
{
    if (!channel || !channel->fxTypeidParameter())
        return nullptr;
    return PresetValues::fxRows(channel->getDevice());
}

} // namespace

void FXPresetData::applyDefaultsToChannel(Channel *channel)
{
    PresetValues::FxRows *rows = rowsOf(channel);
    if (!rows)
        return;
    // Not null here, because rowsOf gives no rows for a channel without a type parameter.
    Parameter *type = channel->fxTypeidParameter();
    // Read before any default is applied, so the rows reset are those of the type in force on
    // entry.
    const int fxType = type->getValue().toInt();
    QList<Parameter *> list { type };
    const int count = rows->fxRowCount(fxType);
    // Row 0 is left out: a count of 5 gives rows 1 to 4, and a count of 0 or 1 leaves only the
    // type in the list.
    for (int row = 1; row < count; ++row)
        list.append(rows->fxRow(channel->getInstance(), fxType, row));
    PresetValues::applyDefaultsToParameters(list);
}

void FXPresetData::copyFromChannel(Channel *channel, PresetValueMap &map)
{
    PresetValues::FxRows *rows = rowsOf(channel);
    if (!rows)
        return;
    Parameter *type = channel->fxTypeidParameter();
    map.insert(QStringLiteral("typeid"), type->getValue());
    const int fxType = type->getValue().toInt();
    const int count = rows->fxRowCount(fxType);
    for (int row = 1; row < count; ++row) {
        // A row without a parameter leaves a gap in the keys, so they need not be consecutive.
        if (Parameter *parameter = rows->fxRow(channel->getInstance(), fxType, row))
            map.insert(rowKey(row), parameter->getValue());
    }
}

void FXPresetData::pasteToChannel(Channel *channel, PresetValueMap &map)
{
    PresetValues::FxRows *rows = rowsOf(channel);
    if (!rows)
        return;
    Parameter *type = channel->fxTypeidParameter();
    QList<Parameter *> toDefaults;
    // The type goes first, so the rows below are those of the new type.
    if (map.contains(QStringLiteral("typeid")))
        applyMapValueToParameter(map, QStringLiteral("typeid"), type);
    else
        toDefaults.append(type);
    const int fxType = type->getValue().toInt();
    const int count = rows->fxRowCount(fxType);
    for (int row = 1; row < count; ++row) {
        Parameter *parameter = rows->fxRow(channel->getInstance(), fxType, row);
        if (!parameter)
            continue;
        const QString key = rowKey(row);
        if (map.contains(key))
            applyMapValueToParameter(map, key, parameter);
        else
            toDefaults.append(parameter);
    }
    PresetValues::applyDefaultsToParameters(toDefaults);
}
