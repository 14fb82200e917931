#pragma once

#include "WaypointInputs.h"

#include <QMetaEnum>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

class StateEvent;

// The transition table of an operation machine: the machine's waypoints are
// its events, its step (a Q_ENUM'd enum class of the machine) its state, and
// one member function per transition does the work. The machine looks the
// row up for each waypoint hit, takes the row's step and calls its action;
// a waypoint without a matching row is ignored. transitionTable() prints the
// table, one row a line, for tests and for whoever changes the machine.

// Whether a row applies to a stopped machine, a running one, or either.
enum class MachineRun { Stopped, Running, Either };

template <typename Machine, typename Event, typename Step>
struct MachineTransition {
    MachineRun when;
    Event event;
    // The steps the row is taken from; none listed: any step.
    std::vector<Step> from;
    // The step the row leads to; none: the step stays (or the action sets it).
    std::optional<Step> to;
    // Null: nothing is done.
    StateEvent* (Machine::*action)(const WaypointInput*);
    const char* does;
};

namespace MachineTable {

// The first row for the event that applies to the machine as it stands;
// null when none does.
template <typename Row, typename Event, typename Step>
const Row* find(const std::vector<Row>& table, bool running, Event event, Step step)
{
    for (const Row& row : table) {
        if (row.event != event)
            continue;
        if (row.when == MachineRun::Stopped && running)
            continue;
        if (row.when == MachineRun::Running && !running)
            continue;
        if (!row.from.empty() && std::find(row.from.begin(), row.from.end(), step) == row.from.end())
            continue;
        return &row;
    }
    return nullptr;
}

// Finds the row and takes it: the step it leads to, then its action.
template <typename Machine, typename Event, typename Step>
StateEvent* take(const std::vector<MachineTransition<Machine, Event, Step>>& table, Machine& machine, bool running,
                 Event event, Step& step, const WaypointInput* input)
{
    const auto* row = find(table, running, event, step);
    if (!row)
        return nullptr;
    if (row->to)
        step = *row->to;
    return row->action ? (machine.*(row->action))(input) : nullptr;
}

template <typename Step>
QString stepName(Step step)
{
    const char* key = QMetaEnum::fromType<Step>().valueToKey(int(step));
    return key ? QString::fromLatin1(key) : QString::number(int(step));
}

// One line a row: "[stopped|running] event from steps -> step: does".
template <typename Row>
QString print(const std::vector<Row>& table)
{
    QStringList lines;
    for (const Row& row : table) {
        QStringList from;
        for (const auto& step : row.from)
            from << stepName(step);
        const char* when = row.when == MachineRun::Stopped   ? "stopped "
                           : row.when == MachineRun::Running ? "running "
                                                             : "";
        lines << QStringLiteral("%1%2 from %3 -> %4: %5")
                     .arg(QLatin1String(when))
                     .arg(int(row.event))
                     .arg(from.isEmpty() ? QStringLiteral("any") : from.join(QLatin1Char(',')))
                     .arg(row.to ? stepName(*row.to) : QStringLiteral("same"))
                     .arg(QLatin1String(row.does));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace MachineTable
