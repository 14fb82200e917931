/*
 * Interns parameter rows, so that equal rows yield the same descriptor pointer. A request goes
 * from ParameterDescriptor::shared() to one process-wide store, which finds the row through
 * RowHash and Row's operator==. On the first miss it builds the descriptor, whose constructor
 * decodes the raw words. One mutex spans look-up and insertion, so two threads asking for the same
 * new row get one object.
 */
#include "ParameterDescriptor.h"

#include "Parameter.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>

namespace {

struct RowHash {
    size_t operator()(const ParameterDescriptor::Row& r) const
    {
        size_t h = 0;
        auto mix = [&h](quint64 v) { h ^= std::hash<quint64>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        // The quint32 casts stop a negative field from sign-extending over its neighbour: a target
        // of -1 fills only the low 32 bits.
        mix(quint64(quint32(r.format)) << 32 | quint32(r.target));
        mix(quint64(quint32(r.channel)) << 32 | quint32(r.effect));
        mix(quint64(quint32(r.qualifier)) << 32 | quint32(r.parameter));
        mix(quint64(r.rawMin) << 32 | r.rawMax);
        mix(quint64(r.rawDefault) << 1 | (r.isFx ? 1u : 0u));
        return h;
    }
};

} // namespace

// Every descriptor ever made, by its values. Allocated once and never freed:
// Parameters destroyed during the program's exit may still point into it.
class ParameterDescriptorStore
{
public:
    static ParameterDescriptorStore& instance()
    {
        static ParameterDescriptorStore* store = new ParameterDescriptorStore;
        return *store;
    }

    const ParameterDescriptor* shared(const ParameterDescriptor::Row& row)
    {
        QMutexLocker lock(&m_lock);
        std::unique_ptr<ParameterDescriptor>& slot = m_descriptors[row];
        // A new key starts with an empty slot, filled while the lock is held. The constructor must
        // therefore never call back into the store, as a plain QMutex is not recursive.
        if (!slot)
            slot.reset(new ParameterDescriptor(row));
        return slot.get();
    }

    int count()
    {
        QMutexLocker lock(&m_lock);
        return int(m_descriptors.size());
    }

private:
    QMutex m_lock;
    std::unordered_map<ParameterDescriptor::Row, std::unique_ptr<ParameterDescriptor>, RowHash> m_descriptors;
};

ParameterDescriptor::ParameterDescriptor(const Row& row) : m_row(row)
{
    if (row.format == TOLVAN_FORMAT_STRING) {
        // Assigning QString() leaves the variants holding an empty text, not invalid.
        m_min = m_max = m_defaultValue = QString();
        return;
    }
    // Every format other than the known numeric ones reads as signed.
    const int numeric = (row.format == TOLVAN_FORMAT_FLOAT || row.format == TOLVAN_FORMAT_UINT
                         || row.format == TOLVAN_FORMAT_BOOL) ? int(row.format) : int(TOLVAN_FORMAT_INT);
    m_min = Parameter::valueFromBytes(numeric, row.rawMin);
    m_max = Parameter::valueFromBytes(numeric, row.rawMax);
    m_defaultValue = Parameter::valueFromBytes(numeric, row.rawDefault);
}

const ParameterDescriptor* ParameterDescriptor::shared(const Row& row)
{
    return ParameterDescriptorStore::instance().shared(row);
}

int ParameterDescriptor::sharedCount()
{
    return ParameterDescriptorStore::instance().count();
}
