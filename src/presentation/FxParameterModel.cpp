/*
 * Keeps two forms of each FX return's settings in step: typed parameters, one per row of every
 * effect type, and the untyped generic words. The constructor builds the typed grid and connects
 * both sides. The slots then find the changed parameter through sender(), work out its
 * counterpart, convert the value and write it with the SETTER_FX_SYNC tag. Typed rows carry a
 * 0-based FX return, whereas the type id and the generic words carry a 1-based one, so the slots
 * shift the index.
 */
#include "FxParameterModel.h"

#include <QQmlEngine>
#include <QTimer>

#include <cstring>

#include "FxTypeTable.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "Parameter.h"

namespace {

constexpr int kTypePushDelayMs = 200;

struct FxTypeLook
{
    const char *name;
    const char *colour;
};

// Indexed by type id, so the order must follow the ids: entry 2 is "Plate Reverb". Too few entries
// would still compile and leave null pointers at the end.
const FxTypeLook kLooks[FxTypes::typeCount] = {
    { "None", "999999" },
    { "Generic", "999999" },
    { "Plate Reverb", "ee3524" },
    { "Ambience Reverb", "ee3524" },
    { "Small Room Reverb", "ee3524" },
    { "Medium Room Reverb", "ee3524" },
    { "Large Room Reverb", "ee3524" },
    { "Hall Reverb", "ee3524" },
    { "Cathedral Reverb", "ee3524" },
    { "Gated Reverb", "ee3524" },
    { "Spring Reverb", "ee3524" },
    { "Mono Delay", "2e70b7" },
    { "Tape Echo Delay", "2e70b7" },
    { "Stereo Delay", "2e70b7" },
    { "Ping Pong Delay", "2e70b7" },
    { "Multitap Delay", "2e70b7" },
    { "Phaser", "854d9e" },
    { "Tremolo", "854d9e" },
    { "Rotary", "854d9e" },
    { "Mono Chorus", "854d9e" },
    { "Stereo Chorus", "854d9e" },
    { "Flanger", "854d9e" },
    { "Mod Delay", "854d9e" },
    { "Sweep Filter Manual", "854d9e" },
    { "Sweep Filter Auto", "854d9e" },
    { "Sweep Filter LFO", "854d9e" },
};

// Guards the lookups by type in kLooks, the type table and the parameter grid: -1 and 26 are
// rejected, 0 and 25 pass.
bool isKnownType(int type)
{
    return type >= 0 && type < FxTypes::typeCount;
}

} // namespace

FxParameterModel::FxParameterModel(OrvDevice *device)
    : QObject(device)
    , m_device(device)
{
    // The static initialiser runs once, at the first construction. The lookup captures no model
    // and asks the device it is given, so one installation serves every device.
    static const bool installed = [] {
        PresetValues::setFxRowsLookup([](OrvDevice *d) -> PresetValues::FxRows * { return d->fxParameterModel(); });
        return true;
    }();
    Q_UNUSED(installed);
    // Without a device both pointers are null, the grid stays empty and parameterAt() returns null
    // for any index.
    OrvDeviceChannelModel *channels = device ? device->channelModel() : nullptr;
    OrvDeviceParameterModel *generic = device ? device->parameterModel() : nullptr;
    const QVector<FxTypeDescriptor> &table = g_tFXTable();

    for (int fx = 0; channels && fx < channels->numberOfFxReturns(); ++fx) {
        QVector<QVector<Parameter *>> types;
        types.reserve(table.size());
        for (const FxTypeDescriptor &type : table) {
            QVector<Parameter *> rows;
            rows.reserve(type.rowCount);
            for (int n = 0; n < type.rowCount; ++n) {
                const FxRowDescriptor &r = type.rows.at(n);
                // fxParameterDidChange() later reads the row from getPid() and the FX return from
                // getChannelInstance(), so n and fx must match the place the parameter takes in
                // the grid.
                auto *p = new Parameter(this, unsigned(n), r.format, -1, r.channel, quint16(fx), r.effect,
                                        r.effectInstance, r.qualifier, r.qualifierInstance, r.parameter,
                                        unsigned(r.linkedRow), r.rawMin, r.rawMax, r.rawDefault, true);
                // The invokable accessors hand these pointers to QML, whose engine must not
                // collect them while m_parameters still lists them.
                QQmlEngine::setObjectOwnership(p, QQmlEngine::CppOwnership);
                connect(p, &Parameter::valueChangedFromQml, this, &FxParameterModel::fxParameterDidChange);
                connect(p, &Parameter::valueChangedByObject, this, &FxParameterModel::fxParameterDidChange);
                rows.append(p);
            }
            types.append(rows);
        }
        m_parameters.append(types);

        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(kTypePushDelayMs);
        // The type is read from m_pushTypes when the timer fires, not captured here, so the push
        // writes the latest pick.
        connect(timer, &QTimer::timeout, this, [this, fx] { pushTypeToGeneric(fx, m_pushTypes.at(fx)); });
        m_pushTimers.append(timer);
        m_pushTypes.append(0);
    }

    for (int fx = 0; generic && fx < m_parameters.size(); ++fx) {
        // Only the first 15 generic words are followed; a change in a later one reaches no typed
        // row.
        for (int g = 0; g < FxTypes::mirroredGenericValues; ++g) {
            if (Parameter *word = generic->fxGenericParamValue(fx, g))
                connect(word, &Parameter::valueChangedByObject, this, &FxParameterModel::genericParameterDidChange);
        }
    }

    if (device)
        connect(device, &OrvDevice::isSyncingChanged, this, &FxParameterModel::deviceSyncingChanged);
    listenToTypeChanges();
}

FxParameterModel::~FxParameterModel()
{
    // The typed parameters go with the model's children; emptying the lists
    // first keeps any late notification from finding a half-destroyed row.
    for (QTimer *timer : qAsConst(m_pushTimers))
        timer->stop();
    m_parameters.clear();
}

void FxParameterModel::listenToTypeChanges()
{
    OrvDeviceParameterModel *generic = m_device ? m_device->parameterModel() : nullptr;
    for (int fx = 0; generic && fx < m_parameters.size(); ++fx) {
        // Only valueChangedFromQml is connected, so a type id changed in another way starts no
        // push. The unique connection means that calling this method again does not double the
        // slot.
        if (Parameter *type = generic->fxTypeid(fx))
            connect(type, &Parameter::valueChangedFromQml, this, &FxParameterModel::typeParameterDidChange,
                    Qt::UniqueConnection);
    }
}

// The bits are reinterpreted, not converted by value: FLOAT 1.0 becomes the word 0x3F800000, which
// reads as INT 1065353216. Two parameters can thus show the same word in different formats without
// losing a bit.
QVariant FxParameterModel::convertValue(TOLVAN_format from, TOLVAN_format to, const QVariant &value)
{
    // Equal formats skip the word altogether, which also lets a string through unchanged.
    if (from == to)
        return value;

    quint32 word;
    switch (from) {
    case TOLVAN_FORMAT_FLOAT: {
        const float f = value.toFloat();
        // Copying the bytes keeps the bit pattern; a cast to an integer would turn 0.5 into 0.
        std::memcpy(&word, &f, sizeof word);
        break;
    }
    case TOLVAN_FORMAT_INT:
        word = quint32(value.toInt());
        break;
    case TOLVAN_FORMAT_UINT:
        word = value.toUInt();
        break;
    case TOLVAN_FORMAT_BOOL:
        word = value.toBool() ? 1u : 0u;
        break;
    default:
        // The target format still decides how these 32 set bits are read: -1 as INT, 4294967295 as
        // UINT, true as BOOL and not a number as FLOAT.
        word = 0xFFFFFFFFu;
        break;
    }

    switch (to) {
    case TOLVAN_FORMAT_FLOAT: {
        float f;
        std::memcpy(&f, &word, sizeof f);
        return QVariant(f);
    }
    case TOLVAN_FORMAT_INT:
        return QVariant(int(word));
    case TOLVAN_FORMAT_UINT:
        return QVariant(uint(word));
    case TOLVAN_FORMAT_BOOL:
        // Any set bit counts as true, so FLOAT 0.5, word 0x3F000000, reads as true.
        return QVariant(word != 0);
    default:
        return QVariant(uint(0xFFFFFFFFu));
    }
}

Parameter *FxParameterModel::typeParameter(int fx) const
{
    if (fx < 0 || fx >= m_parameters.size() || !m_device || !m_device->parameterModel())
        return nullptr;
    return m_device->parameterModel()->fxTypeid(fx);
}

int FxParameterModel::numberOfFxParametersForType(int fxType)
{
    return isKnownType(fxType) ? g_tFXTable().at(fxType).rowCount : 0;
}

// Each index is checked before it reaches at(). The null result is part of the contract:
// FxPageModel::rebuild() asks for the row after a full page to learn whether a second page exists.
Parameter *FxParameterModel::parameterAt(int fxIndex, int type, int instance)
{
    if (fxIndex < 0 || fxIndex >= m_parameters.size() || !isKnownType(type))
        return nullptr;
    const QVector<Parameter *> &rows = m_parameters.at(fxIndex).at(type);
    if (instance < 0 || instance >= rows.size())
        return nullptr;
    return rows.at(instance);
}

int FxParameterModel::numberOfFxTypes()
{
    // 26 ids less the first 2 give 24. This is a count, not the highest id, which is 25.
    return FxTypes::typeCount - FxTypes::firstUserType;
}

QString FxParameterModel::nameForFxType(int type)
{
    return isKnownType(type) ? QString::fromLatin1(kLooks[type].name) : QStringLiteral("Oops");
}

QString FxParameterModel::colorForFxType(int type)
{
    return isKnownType(type) ? QString::fromLatin1(kLooks[type].colour) : QStringLiteral("999999");
}

void FxParameterModel::genericParameterDidChange(ParameterEnums::SPECIAL_SETTER setter)
{
    // The tag marks this model's own writes; copying them back would send each change round again.
    if (setter == ParameterEnums::SPECIAL_SETTER::SETTER_FX_SYNC)
        return;
    if (!m_device || m_device->isSyncing())
        return; // the end of the sync reloads every row
    auto *g = qobject_cast<Parameter *>(sender());
    OrvDeviceParameterModel *generic = m_device->parameterModel();
    if (!g || !generic)
        return;
    // Both numbers start at 1 on this side. Channel instance 3 and qualifier instance 5 give fx 2
    // and row 5, the row that fxParameterDidChange() writes through fxGenericParamValue(2, 4).
    const int fx = g->getChannelInstance() - 1;
    const int n = g->getQualifierInstance();
    Parameter *typeId = generic->fxTypeid(fx);
    if (!typeId)
        return;
    // Only the row of the type held now is updated. An unknown type id gives null here, and the
    // change is dropped.
    Parameter *p = parameterAt(fx, typeId->getValue().toInt(), n);
    if (!p)
        return;
    p->setLocalValue(convertValue(g->getFormat(), p->getFormat(), g->getValue()),
                     ParameterEnums::SPECIAL_SETTER::SETTER_FX_SYNC);
}

void FxParameterModel::fxParameterDidChange()
{
    auto *p = qobject_cast<Parameter *>(sender());
    // Row 0 is the placeholder and has no generic word; the subtraction below needs a pid of at
    // least 1.
    if (!p || p->getPid() == 0 || !m_device || !m_device->parameterModel())
        return;
    Parameter *g = m_device->parameterModel()->fxGenericParamValue(p->getChannelInstance(), p->getPid() - 1);
    if (!g)
        return;
    // The row's type is not compared with the one the return holds, so a change in any type's row
    // reaches the word. The tag makes genericParameterDidChange() ignore this write.
    g->setValue(convertValue(p->getFormat(), g->getFormat(), p->getValue()),
                ParameterEnums::SPECIAL_SETTER::SETTER_FX_SYNC);
}

void FxParameterModel::typeParameterDidChange()
{
    auto *q = qobject_cast<Parameter *>(sender());
    if (!q)
        return;
    const int k = q->getChannelInstance();
    // The type id's channel instance is 1-based: with four FX returns, 1 to 4 pass and become
    // indexes 0 to 3.
    if (k < 1 || k > m_parameters.size())
        return;
    const int t = q->getValue().toInt();
    if (!isKnownType(t))
        return;
    // One pending push per FX return: a second pick within the delay
    // replaces the first, whose rows would otherwise land in the generic
    // words of the type picked after it. The timers are the model's
    // children, so a pending push dies with the model.
    const int fx = k - 1;
    // Starting a running timer begins its delay anew: picks at 0 and 150 ms lead to a single push
    // at 350 ms, with the second type.
    m_pushTypes[fx] = t;
    m_pushTimers.at(fx)->start();
}

int FxParameterModel::pendingTypePushes() const
{
    int pending = 0;
    for (const QTimer *timer : m_pushTimers)
        pending += timer->isActive() ? 1 : 0;
    return pending;
}

void FxParameterModel::pushTypeToGeneric(int fx, int t)
{
    OrvDeviceParameterModel *generic = m_device ? m_device->parameterModel() : nullptr;
    if (!generic || fx < 0 || fx >= m_parameters.size() || !isKnownType(t))
        return;
    const QVector<Parameter *> &rows = m_parameters.at(fx).at(t);
    // Row n goes to word n - 1, skipping the placeholder. A type with rows 1 to 5 writes words 0
    // to 4, and the words after them keep what they held.
    for (int n = 1; n < rows.size(); ++n) {
        Parameter *g = generic->fxGenericParamValue(fx, n - 1);
        if (!g)
            continue;
        Parameter *row = rows.at(n);
        g->setValue(convertValue(row->getFormat(), g->getFormat(), row->getValue()),
                    ParameterEnums::SPECIAL_SETTER::SETTER_FX_SYNC);
    }
}

void FxParameterModel::deviceSyncingChanged()
{
    // The signal comes at both ends of a sync; only the end, when isSyncing() is false, goes on to
    // reload.
    if (!m_device || m_device->isSyncing())
        return;
    OrvDeviceChannelModel *channels = m_device->channelModel();
    OrvDeviceParameterModel *generic = m_device->parameterModel();
    if (!channels || !generic)
        return;
    // The count is asked for again here, while the grid keeps its size from construction, so the
    // loop stops at the smaller of the two.
    for (int fx = 0; fx < channels->numberOfFxReturns() && fx < m_parameters.size(); ++fx) {
        Parameter *typeId = generic->fxTypeid(fx);
        if (!typeId)
            continue;
        const int t = typeId->getValue().toInt();
        if (!isKnownType(t))
            continue;
        const QVector<Parameter *> &rows = m_parameters.at(fx).at(t);
        for (int n = 1; n < rows.size(); ++n) {
            Parameter *g = generic->fxGenericParamValue(fx, n - 1);
            if (!g)
                continue;
            // The direction is the reverse of pushTypeToGeneric(): the words are the source and
            // the row takes their value. Rows of the other types are left alone.
            Parameter *row = rows.at(n);
            row->setValue(convertValue(g->getFormat(), row->getFormat(), g->getValue()),
                          ParameterEnums::SPECIAL_SETTER::SETTER_FX_SYNC);
        }
    }
}

// Each definition line becomes one accessor with its type and row fixed, so the caller gives only
// the FX return. The names are pasted together, and a pair used twice would fail to compile.
#define FX_ROW(t, p, n, w, code, fmt, mn, mx, def) \
    Parameter *FxParameterModel::p##_##w(int instance) { return parameterAt(instance, t, n); }
#include "FxTypeTable.def"
#undef FX_ROW
