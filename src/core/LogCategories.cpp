/*
 * Defines the logging categories the subsystems share, each under the dotted name that logging
 * rules match.
 */
#include "LogCategories.h"

// Given no level, a category starts enabled for debug; QtInfoMsg on lcWire keeps its debug lines
// off.
Q_LOGGING_CATEGORY(lcCore, "tessara.core")
Q_LOGGING_CATEGORY(lcModels, "tessara.models")
Q_LOGGING_CATEGORY(lcChannels, "tessara.channels")
Q_LOGGING_CATEGORY(lcPresentation, "tessara.presentation")
Q_LOGGING_CATEGORY(lcRecorder, "tessara.recorder")
Q_LOGGING_CATEGORY(lcLibrary, "tessara.library")
Q_LOGGING_CATEGORY(lcArchive, "tessara.archive")
Q_LOGGING_CATEGORY(lcProtocol, "tessara.protocol")
Q_LOGGING_CATEGORY(lcFirmware, "tessara.firmware")
Q_LOGGING_CATEGORY(lcDiscovery, "tessara.discovery")
Q_LOGGING_CATEGORY(lcApp, "tessara.app")
Q_LOGGING_CATEGORY(lcWire, "tessara.protocol.wire", QtInfoMsg)
