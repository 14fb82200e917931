#pragma once

#include <QLoggingCategory>

// One category per subsystem. All but the wire trace are on for debug, so the
// log server keeps receiving what it did; QT_LOGGING_RULES can silence any of
// them. The qC* macros format nothing while their category is off.
Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcModels)
Q_DECLARE_LOGGING_CATEGORY(lcChannels)
Q_DECLARE_LOGGING_CATEGORY(lcPresentation)
Q_DECLARE_LOGGING_CATEGORY(lcRecorder)
Q_DECLARE_LOGGING_CATEGORY(lcLibrary)
Q_DECLARE_LOGGING_CATEGORY(lcArchive)
Q_DECLARE_LOGGING_CATEGORY(lcProtocol)
Q_DECLARE_LOGGING_CATEGORY(lcFirmware)
Q_DECLARE_LOGGING_CATEGORY(lcDiscovery)
Q_DECLARE_LOGGING_CATEGORY(lcApp)

// The connection's per-frame trace: off for debug unless a rule turns it on
// ("tessara.protocol.wire.debug=true"), as it runs for every frame.
Q_DECLARE_LOGGING_CATEGORY(lcWire)

// Logs one wire-trace line; the argument is evaluated only while the wire
// category is on, so call sites may format freely.
#define WIRE_LOG(...)                                         \
    do {                                                      \
        if (Q_UNLIKELY(lcWire().isDebugEnabled()))            \
            qCDebug(lcWire).noquote() << (__VA_ARGS__);       \
    } while (false)
