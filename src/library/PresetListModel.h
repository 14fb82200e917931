#pragma once

#include "ObjectListModel.h"

class Preset;
class PresetDatabase;

// The presets of one type of one library for the preset views, in library
// order (roles "preset" and "name"). The rows are read from the library by
// reload(), which the preset pages call each time they are built (the
// library announces no changes of its lists); a preset deleted meanwhile
// leaves its row at once, and renames and new pictures show at once. Each
// library hands out one per type (PresetDatabase::presetListModel).
class PresetListModel : public ObjectListModel
{
    Q_OBJECT
    Q_PROPERTY(int type READ type CONSTANT)

public:
    enum Roles { PresetRole = Qt::UserRole + 1, NameRole };

    PresetListModel(PresetDatabase* library, int type, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int type() const { return m_type; }
    Q_INVOKABLE Preset* presetAt(int row) const;
    // Reads the library's list of the type again.
    Q_INVOKABLE void reload();

protected:
    void watch(QObject* object) override;

private:
    PresetDatabase* m_library;
    int m_type;
};
