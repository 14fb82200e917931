#pragma once

#include <QMetaType>
#include <QtGlobal>

// The table a parameter belongs to; with the parameter id it addresses a
// parameter on the wire and in files.
enum Orv_target {
    ORV_TARGET_METER = 1,
    ORV_TARGET_GLOBAL = 2,
    ORV_TARGET_SHOW = 3,
    ORV_TARGET_INFO = 4,
    ORV_TARGET_SNAPSHOT = 5
};

// How a parameter's value is typed and carried in its 32-bit raw word.
// A fixed underlying type: a format number this program does not know stays
// a valid value (such a parameter reads its word as signed).
enum TOLVAN_format : int {
    TOLVAN_FORMAT_FLOAT = 0,  // IEEE-754 single-precision bits
    TOLVAN_FORMAT_INT = 1,    // two's complement
    TOLVAN_FORMAT_UINT = 2,   // the word itself
    TOLVAN_FORMAT_BOOL = 3,   // 1 or 0; any non-zero word reads as true
    TOLVAN_FORMAT_STRING = 4  // no raw word: travels as text
};

// One parameter value as carried on the wire and in stored files.
typedef quint32 carillo_parameter_value;

// Data-format version of a model's parameter tables: major << 16 | minor.
typedef quint32 TOLVAN_xml_version;

constexpr TOLVAN_xml_version makeXmlVersion(quint16 major, quint16 minor)
{
    return (TOLVAN_xml_version(major) << 16) | minor;
}

Q_DECLARE_METATYPE(Orv_target)
Q_DECLARE_METATYPE(TOLVAN_format)

// Registers the core enums and types for queued signals and QVariant use.
// Safe to call more than once; it also runs at application start-up.
void registerOrvMetaTypes();
