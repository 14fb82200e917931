#pragma once

// The model-12 mixer state the views are opened on by the first-opening and
// the reference-picture tests: not the defaults, so a view that draws the
// defaults shows. The first input named, coloured and soloed, its EQ's
// second band at 1 kHz, its pre-amp at 24 dB, the solo location set, the
// first mute group and the third view group named, that view group shown
// in the strips and the first input selected.

#include "SimulatedMixerSession.h"

#include "Channel.h"
#include "ChannelLayout.h"
#include "MixerManager.h"
#include "OrvDevice.h"
#include "OrvDeviceChannelModel.h"
#include "OrvDeviceParameterModel.h"
#include "OrvDevicePresenter.h"
#include "Parameter.h"
#include "SimulatedMixer.h"

#include <functional>

struct FirstOpeningState {
    static constexpr int selectedViewGroup = 2;
    static QString inputName() { return QStringLiteral("Kick"); }
    static QString muteGroupName() { return QStringLiteral("Drums"); }
    static QString viewGroupName() { return QStringLiteral("Band"); }

    // Connects the session's simulated mixer holding the state (and what
    // more adds to it, given the offline model-12 mixer, whose parameters
    // sit where the connected one's will), then selects as the user would.
    static bool connect(SimulatedMixerSession& session,
                        const std::function<void(SimulatedMixer&, OrvDevice*)>& more = {},
                        SimulatedMixer::Config config = {})
    {
        // The parameters' places are the model's: the offline model-12
        // mixer's stand for the connected one's.
        auto* offline = qobject_cast<OrvDevice*>(MixerManager::singleton()->getCurrentDevice());
        if (!offline || int(offline->model()) != 12) {
            qWarning("FirstOpeningState: the current mixer is not the offline model 12");
            return false;
        }
        OrvDeviceChannelModel* model = offline->channelModel();
        Channel* first = model->input(0);
        const Parameter* name = first->nameParameter();
        const Parameter* colour = first->colorIndexParameter();
        const Parameter* solo = first->soloParameter();
        const Parameter* inViewGroup = first->viewGroupAssignParameter(selectedViewGroup);
        const Parameter* frequency = first->eqFrequencyParameter(1);
        const Parameter* gain = first->preAmpGainParameter();
        const Parameter* soloLocation = offline->parameterModel()->soloLocation();
        const Parameter* muteName = model->muteGroup(0)->nameParameter();
        const Parameter* viewName = model->viewGroup(selectedViewGroup)->nameParameter();
        config.model = 12;
        if (!session.connectFound(config, [&](SimulatedMixer& m) {
                m.setString(name->getTarget(), name->getPid(), inputName());
                m.setParameter(colour->getTarget(), colour->getPid(), 4);
                m.setParameter(solo->getTarget(), solo->getPid(), 1);
                m.setParameter(inViewGroup->getTarget(), inViewGroup->getPid(), 1);
                m.setParameter(frequency->getTarget(), frequency->getPid(), SimulatedMixer::floatWord(1000.0f));
                m.setParameter(gain->getTarget(), gain->getPid(), SimulatedMixer::floatWord(24.0f));
                m.setParameter(soloLocation->getTarget(), soloLocation->getPid(), 1);
                m.setString(muteName->getTarget(), muteName->getPid(), muteGroupName());
                m.setString(viewName->getTarget(), viewName->getPid(), viewGroupName());
                if (more)
                    more(m, offline);
            }))
            return false;
        OrvDevice* mixer = session.mixer;
        const QString shown = mixer->channelModel()->input(0)->nameParameter()->getValue().toString();
        if (shown != inputName()) {
            qWarning("FirstOpeningState: the first input is named \"%s\", not \"%s\"", qPrintable(shown),
                     qPrintable(inputName()));
            return false;
        }
        // The selection column's choice: the strips show that view group.
        mixer->presenter()->getChannelLayout()->setSingleSelectedViewGroup(selectedViewGroup);
        // The channel view shows the first input.
        mixer->presenter()->setSelectedChannel(mixer->channelModel()->input(0));
        return true;
    }
};
