/*
 * Looks up, by patching type, which channel model lists and which channel parameter a routing grid
 * works with. The table holds member function pointers, and PatchingGrid calls them on its current
 * model at each request, so it keeps no lists of its own. Its setters emit gridChanged only on a
 * real change. Without a model or a matching row the answers are empty or null.
 */
#include "PatchingTable.h"

#include "Channel.h"
#include "OrvDeviceChannelModel.h"

namespace {

using R = RootPresenter;
using M = OrvDeviceChannelModel;
using C = Channel;

} // namespace

const QList<PatchingRow>& patchingRows()
{
    // Built on the first call and constant afterwards, so the row pointers given out by
    // patchingRow stay valid.
    static const QList<PatchingRow> rows = {
        // type                        sources               destinations                       destination's parameter
        {R::PATCHING_A_INPUT,          &M::getInputSources,    &M::getInputADestinations,         &C::inputRoutingASourceParameter},
        {R::PATCHING_B_INPUT,          &M::getInputSources,    &M::getInputBDestinations,         &C::inputRoutingBSourceParameter},
        {R::PATCHING_USB,              &M::getOutputSources,   &M::getOutputUsbDestinations,      &C::outputRoutingSourceParameter},
        {R::PATCHING_OUTPUT,           &M::getOutputSources,   &M::getOutputHardwareDestinations, &C::outputRoutingSourceParameter},
        {R::PATCHING_DANTE,            &M::getOutputSources,   &M::getOutputDanteDestinations,    &C::outputRoutingSourceParameter},
        {R::PATCHING_TALKBACK,         &M::getTalkbackSources, &M::getTalkbackDestinations,       &C::talkbackAssignSourceParameter},
        {R::PATCHING_IPAD_RECORDING,   &M::getIPadSources,     &M::getIPadDestinations,           &C::iPadRecordingSourceParameter},
    };
    return rows;
}

const PatchingRow* patchingRow(int type)
{
    for (const PatchingRow& row : patchingRows()) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

PatchingGrid::PatchingGrid(QObject* parent)
    : QObject(parent)
{
}

OrvDeviceChannelModel* PatchingGrid::channelModel() const
{
    return m_model;
}

void PatchingGrid::setChannelModel(OrvDeviceChannelModel* model)
{
    if (m_model == model)
        return;
    m_model = model;
    emit gridChanged();
}

void PatchingGrid::setPatchingType(int type)
{
    if (m_type == type)
        return;
    m_type = type;
    emit gridChanged();
}

QList<int> PatchingGrid::sources() const
{
    const PatchingRow* row = patchingRow(m_type);
    // The outer parentheses are needed: a call binds tighter than ->*, which here applies the
    // row's pointer to the model.
    return row && m_model ? (m_model->*row->sources)() : QList<int>();
}

QList<QObject*> PatchingGrid::destinations() const
{
    const PatchingRow* row = patchingRow(m_type);
    return row && m_model ? (m_model->*row->destinations)() : QList<QObject*>();
}

Parameter* PatchingGrid::destinationParameter(int index) const
{
    const PatchingRow* row = patchingRow(m_type);
    if (!row || !m_model)
        return nullptr;
    // The index counts in the same list that destinations() returns.
    const QList<QObject*> columns = (m_model->*row->destinations)();
    // value() gives null for an index outside the list, negative ones included, and the cast
    // passes null on, so a bad index ends as a null parameter.
    auto* channel = qobject_cast<Channel*>(columns.value(index));
    return channel ? (channel->*row->destinationParameter)() : nullptr;
}
