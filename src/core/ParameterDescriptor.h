#pragma once

#include <QVariant>
#include <QtGlobal>

#include "OrvTypes.h"

// What every Parameter of one table row has in common: its format, its four
// kinds and its parameter kind, its bounds and default, and whether it is an
// effects-processor value. A mixer holds thousands of Parameters but only a
// few hundred distinct rows (the same run of rows repeats for every channel,
// send and band), so each Parameter points at a shared descriptor and keeps
// only its own instances, pids and value.
//
// Descriptors are made by shared(), once per distinct set of values, and are
// never changed or freed afterwards: any thread may read one, and a pointer
// to one stays valid for the life of the program.
class ParameterDescriptor
{
public:
    // The values of a row as the tables hold them: the bounds and default as
    // raw words of the row's format.
    struct Row {
        TOLVAN_format format;
        int target;
        int channel;
        int effect;
        int qualifier;
        int parameter;
        quint32 rawMin;
        quint32 rawMax;
        quint32 rawDefault;
        bool isFx;

        bool operator==(const Row& o) const
        {
            return format == o.format && target == o.target && channel == o.channel && effect == o.effect
                   && qualifier == o.qualifier && parameter == o.parameter && rawMin == o.rawMin
                   && rawMax == o.rawMax && rawDefault == o.rawDefault && isFx == o.isFx;
        }
    };

    // The one descriptor of these values, made on first request. Safe to
    // call from any thread.
    static const ParameterDescriptor* shared(const Row& row);
    // Number of descriptors made so far.
    static int sharedCount();

    ParameterDescriptor(const ParameterDescriptor&) = delete;
    ParameterDescriptor& operator=(const ParameterDescriptor&) = delete;

    const Row& row() const { return m_row; }
    TOLVAN_format format() const { return m_row.format; }
    int target() const { return m_row.target; }
    int channel() const { return m_row.channel; }
    int effect() const { return m_row.effect; }
    int qualifier() const { return m_row.qualifier; }
    int parameter() const { return m_row.parameter; }
    bool isFx() const { return m_row.isFx; }

    // The raw words read by the format: float bits, signed, unsigned or
    // non-zero-is-true; a string row has empty texts whatever the words, and
    // an unknown format reads them as signed.
    const QVariant& min() const { return m_min; }
    const QVariant& max() const { return m_max; }
    const QVariant& defaultValue() const { return m_defaultValue; }

private:
    friend class ParameterDescriptorStore;
    explicit ParameterDescriptor(const Row& row);

    const Row m_row;
    QVariant m_min;
    QVariant m_max;
    QVariant m_defaultValue;
};
