#pragma once

#include "LogCategories.h"
#include "OrvTypes.h"
#include "ParameterTable.h"

#include <QByteArray>
#include <QHash>

#include <cstring>
#include <initializer_list>
#include <vector>

// The block definitions the parameter tables of every mixer generation are
// written in, and their expansion into rows. Each generation keeps its own
// field type (its code spaces and extras) and turns a field into its own row.
//
// A list is a sequence of blocks. A block holds the same run of rows for each
// instance of its channel kind, instance 1 first; row = first row of the block
// + (instance - 1) * rows per instance + offset. Within an instance the items
// follow each other: an item is either a group of single rows or a run that
// repeats its fields once per send, group, band or value (offset n + s*b,
// s = number of fields in the run). Offsets and block starts are not written
// down: they follow from the order, as in the mixers' own tables.
namespace ParameterBlocks {

// What rises with the run index b: nothing, the section instance or the
// qualifier instance (both b + 1).
enum class RunKey { None, Section, Qualifier };

template <typename Field>
struct ItemOf {
    int count;                // 0: the fields once per instance; n: repeated n times
    RunKey key;
    bool pairedDestinations;  // destinations pair 1-2, 3-4...: destination-link rows
    std::vector<Field> fields;

    int repeats() const { return count == 0 ? 1 : count; }
    int rows() const { return int(fields.size()) * repeats(); }
};

template <typename Field>
using ItemsOf = std::vector<ItemOf<Field>>;

template <typename Field, typename Channel>
struct BlockOf {
    const char* prefix;
    Channel channel;
    int instances;            // 0: a kind the family does not have
    bool paired;              // instances pair 1-2, 3-4...: linked rows
    ItemsOf<Field> items;
};

template <typename Field>
ItemsOf<Field> singles(std::initializer_list<Field> fields)
{
    return ItemsOf<Field>{ItemOf<Field>{0, RunKey::None, false, fields}};
}

template <typename Field>
ItemsOf<Field> run(int count, RunKey key, std::initializer_list<Field> fields, bool pairedDestinations = false)
{
    if (count <= 0)
        return {};  // a kind the family does not have
    return ItemsOf<Field>{ItemOf<Field>{count, key, pairedDestinations, fields}};
}

template <typename Field>
ItemsOf<Field> operator+(ItemsOf<Field> a, const ItemsOf<Field>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The 32-bit word a value is stored as in a row of that format.
inline quint32 rawWord(quint16 format, double value)
{
    switch (format) {
    case TOLVAN_FORMAT_FLOAT: {
        const float f = float(value);
        quint32 word;
        std::memcpy(&word, &f, sizeof word);
        return word;
    }
    case TOLVAN_FORMAT_INT:
        return quint32(qint32(value));
    case TOLVAN_FORMAT_UINT:
        return quint32(value);
    case TOLVAN_FORMAT_BOOL:
        return value != 0 ? 1u : 0u;
    default:
        return 0;  // strings carry no raw word
    }
}

// Where one row stands.
struct RowPlace {
    int a;       // the instance, from 0
    int b;       // the index within the run; -1 outside a run
    int number;  // the row number within the list
    int stride;  // rows per instance
    int step;    // fields of the item
};

// Expands blocks whose channel NullChannel marks rows without a channel.
template <typename Field, typename Channel, Channel NullChannel>
class Expansion
{
public:
    using Item = ItemOf<Field>;
    using Block = BlockOf<Field, Channel>;

    // The same control on the stereo partner instance, or -1.
    static int linkedRow(const Block& block, const Field& f, const RowPlace& p)
    {
        if (!block.paired || f.perSide)
            return -1;
        const int partner = p.a ^ 1;  // 0-based: even left, odd right
        return partner < block.instances ? p.number + (partner - p.a) * p.stride : -1;
    }

    // The same control toward the paired destination, or -1.
    static int destinationLinkRow(const Item& item, const RowPlace& p)
    {
        if (!item.pairedDestinations || p.b < 0)
            return -1;
        const int partner = p.b ^ 1;
        return partner < item.count ? p.number + (partner - p.b) * p.step : -1;
    }

    // Calls emitRow(block, item, field, place) for every row of list in row
    // order, and files the accessor of every named field under the block's
    // prefix and the field's suffix (table names the table in warnings).
    template <typename EmitRow>
    static void expand(const std::vector<Block>& blocks, ParameterTableList list, const char* table,
                       QHash<QByteArray, ParameterTableAccessor>& accessors, EmitRow&& emitRow)
    {
        int first = 0;
        for (const Block& block : blocks) {
            if (block.instances <= 0)
                continue;
            const int stride = rowsPerInstance(block);
            for (int a = 0; a < block.instances; ++a)
                emitInstance(block, first, stride, a, emitRow);
            registerAccessors(block, first, stride, list, table, accessors);
            first += block.instances * stride;
        }
    }

private:
    static int rowsPerInstance(const Block& block)
    {
        int rows = 0;
        for (const Item& item : block.items)
            rows += item.rows();
        return rows;
    }

    template <typename EmitRow>
    static void emitInstance(const Block& block, int first, int stride, int a, EmitRow& emitRow)
    {
        int offset = 0;
        for (const Item& item : block.items) {
            const int step = int(item.fields.size());
            for (int b = 0; b < item.repeats(); ++b) {
                for (int j = 0; j < step; ++j) {
                    const RowPlace place{a, item.count == 0 ? -1 : b, first + stride * a + offset + step * b + j,
                                         stride, step};
                    emitRow(block, item, item.fields[size_t(j)], place);
                }
            }
            offset += item.rows();
        }
    }

    // The accessor of a field follows from where the field stands: a block of
    // channel instances takes the instance as its first argument, a run takes
    // its index as the next one.
    static void registerAccessors(const Block& block, int first, int stride, ParameterTableList list,
                                  const char* table, QHash<QByteArray, ParameterTableAccessor>& accessors)
    {
        const bool instanceArgument = block.channel != NullChannel || block.instances > 1;
        int offset = 0;
        for (const Item& item : block.items) {
            const int step = int(item.fields.size());
            for (int j = 0; j < step; ++j) {
                const Field& f = item.fields[size_t(j)];
                if (!f.suffix)
                    continue;
                ParameterTableAccessor acc;
                acc.list = list;
                acc.base = first + offset + j;
                acc.strideA = instanceArgument ? stride : 0;
                acc.countA = instanceArgument ? block.instances : 1;
                acc.strideB = 0;
                acc.countB = 1;
                acc.arity = instanceArgument ? 1 : 0;
                if (item.count > 0) {
                    if (instanceArgument) {
                        acc.strideB = step;
                        acc.countB = item.count;
                    } else {
                        acc.strideA = step;
                        acc.countA = item.count;
                    }
                    acc.arity += 1;
                }
                const QByteArray name = QByteArray(block.prefix) + f.suffix;
                if (accessors.contains(name))
                    qCWarning(lcModels, "%s: accessor %s defined twice", table, name.constData());
                accessors.insert(name, acc);
            }
            offset += item.rows();
        }
    }
};

} // namespace ParameterBlocks
