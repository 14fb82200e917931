#pragma once

#include <QMetaType>
#include <QVector>

// One meter level as the mixer reported it.
struct MeterReading {
    int meterId = 0;
    float level = 0.0f;
};

// Every reading of one meter message, carried across threads as one event.
using MeterReadings = QVector<MeterReading>;

Q_DECLARE_METATYPE(MeterReadings)
