/*
 * Fills a flat list with the presets of one type: reload() hands the library's presets to the base
 * model, data() answers from them by row, and the library keeps one such model per type as its
 * child.
 */
#include "PresetListModel.h"

#include "Preset.h"
#include "PresetDatabase.h"

PresetListModel::PresetListModel(PresetDatabase* library, int type, QObject* parent)
    : ObjectListModel(parent)
    , m_library(library)
    , m_type(type)
{
    reload();
}

QVariant PresetListModel::data(const QModelIndex& index, int role) const
{
    const Preset* preset = presetAt(index.row());
    if (!preset || index.parent().isValid())
        return QVariant();
    switch (role) {
    case PresetRole:
        return QVariant::fromValue(const_cast<Preset*>(preset));
    case NameRole:
    case Qt::DisplayRole:
        return preset->getName();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> PresetListModel::roleNames() const
{
    return { { PresetRole, "preset" }, { NameRole, "name" } };
}

Preset* PresetListModel::presetAt(int row) const
{
    return qobject_cast<Preset*>(objectAt(row));
}

void PresetListModel::reload()
{
    // The type arrives as a plain int, so it is checked before the cast to the enum; one outside
    // the range gives an empty list.
    if (m_type < Preset::PresetTypeFirst || m_type > Preset::PresetTypeLast) {
        setObjects({});
        return;
    }
    setObjects(m_library->presetsForTypeAsObjects(Preset::PresetType(m_type)));
}

void PresetListModel::watch(QObject* object)
{
    // The cast is unchecked, so setObjects() may only ever be given presets.
    auto* preset = static_cast<Preset*>(object);
    connect(preset, &Preset::nameChanged, this, &PresetListModel::rowChanged);
    connect(preset, &Preset::imageChanged, this, &PresetListModel::rowChanged);
    connect(preset, &Preset::fxTypeChanged, this, &PresetListModel::rowChanged);
    connect(preset, &Preset::eraChanged, this, &PresetListModel::rowChanged);
}

QAbstractItemModel* PresetDatabase::presetListModel(int type)
{
    // The model made below becomes a direct child, so the next call with the same type finds it
    // here.
    const QList<PresetListModel*> models = findChildren<PresetListModel*>(QString(), Qt::FindDirectChildrenOnly);
    for (PresetListModel* model : models) {
        if (model->type() == type)
            return model;
    }
    return new PresetListModel(this, type, this);
}
