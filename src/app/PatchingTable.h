#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "RootPresenter.h"

class Channel;
class OrvDeviceChannelModel;
class Parameter;

// One patching type of the patch panel: the routing sources it offers (the
// grid's rows), its destination channels (the columns) and the parameter of
// a destination that holds the source patched to it.
struct PatchingRow {
    RootPresenter::PATCHING_TYPE type;
    QList<int> (OrvDeviceChannelModel::*sources)() const;
    QList<QObject*> (OrvDeviceChannelModel::*destinations)() const;
    Parameter* (Channel::*destinationParameter)() const;
};

// Every patching type but PATCHING_NONE, one row each.
const QList<PatchingRow>& patchingRows();
// The row of a patching type; null for PATCHING_NONE or an unknown value.
const PatchingRow* patchingRow(int type);

// The patch panel's grid for one mixer's channel model and one patching
// type, read from the table. Empty without a model or a row. GUI thread.
class PatchingGrid : public QObject
{
    Q_OBJECT
    Q_PROPERTY(OrvDeviceChannelModel* channelModel READ channelModel WRITE setChannelModel NOTIFY gridChanged)
    Q_PROPERTY(int patchingType READ patchingType WRITE setPatchingType NOTIFY gridChanged)
    Q_PROPERTY(QList<int> sources READ sources NOTIFY gridChanged)
    Q_PROPERTY(QList<QObject*> destinations READ destinations NOTIFY gridChanged)

public:
    explicit PatchingGrid(QObject* parent = nullptr);

    OrvDeviceChannelModel* channelModel() const;
    void setChannelModel(OrvDeviceChannelModel* model);
    int patchingType() const { return m_type; }
    void setPatchingType(int type);

    QList<int> sources() const;
    QList<QObject*> destinations() const;
    // The parameter of destination column index that holds its source;
    // null outside the columns or for a destination without one.
    Q_INVOKABLE Parameter* destinationParameter(int index) const;

signals:
    void gridChanged();

private:
    QPointer<OrvDeviceChannelModel> m_model;
    int m_type = RootPresenter::PATCHING_NONE;
};
