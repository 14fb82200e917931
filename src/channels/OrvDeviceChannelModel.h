#pragma once

#include <QList>
#include <QMap>
#include <QObject>

#include "Channel.h"
#include "OrvDeviceDefinition.h"
#include "OrvEnums.h"

class OrvDevice;

// The channels of one mixer and the lists its views are built from: channel
// kinds, input, master and matrix-input channels, mute-group members and the
// routing sources and destinations of the patch pages. Built once from the
// model's definition; only the channel cache grows afterwards.
class OrvDeviceChannelModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<int> inputSources READ getInputSources NOTIFY nullSignal)
    Q_PROPERTY(QList<int> outputSources READ getOutputSources NOTIFY nullSignal)
    Q_PROPERTY(QList<int> talkbackSources READ getTalkbackSources NOTIFY nullSignal)
    Q_PROPERTY(QList<int> matrixSources READ getMatrixSources NOTIFY nullSignal)
    Q_PROPERTY(QList<int> iPadSources READ getIPadSources NOTIFY nullSignal)
    Q_PROPERTY(QList<QObject *> inputADestinations READ getInputADestinations NOTIFY nullSignal)
    Q_PROPERTY(QList<QObject *> inputBDestinations READ getInputBDestinations NOTIFY nullSignal)
    Q_PROPERTY(QList<QObject *> outputHardwareDestinations READ getOutputHardwareDestinations NOTIFY nullSignal)
    Q_PROPERTY(QList<QObject *> outputUsbDestinations READ getOutputUsbDestinations NOTIFY nullSignal)
    Q_PROPERTY(QList<QObject *> outputDanteDestinations READ getOutputDanteDestinations NOTIFY nullSignal)
    Q_PROPERTY(QList<QObject *> talkbackDestinations READ getTalkbackDestinations NOTIFY nullSignal)
    Q_PROPERTY(QList<QObject *> iPadDestinations READ getIPadDestinations NOTIFY nullSignal)
    Q_PROPERTY(bool anySoloEnabled READ getAnySoloEnabled NOTIFY anySoloEnabledChanged)

public:
    // Builds the model from a definition; null (with a warning) without a
    // device or without the device's parameter model.
    static OrvDeviceChannelModel *channelModel(OrvDevice *device, OrvDeviceDefinition &definition);
    static OrvDeviceChannelModel *channelModel(OrvDevice *device,
                                               const QMap<OrvEnums::OrvChannel, int> &instanceMap,
                                               const ChannelTypeList &channelTypes,
                                               const ChannelTypeList &inputTypes,
                                               const ChannelTypeList &masterTypes,
                                               const ChannelTypeList &matrixInputTypes,
                                               const ChannelTypeList &muteGroupInputTypes,
                                               const ChannelTypeList &muteGroupOutputTypes);

    explicit OrvDeviceChannelModel(QObject *parent = nullptr);
    ~OrvDeviceChannelModel() override;

    // Channels: never null; created on first request and kept.
    Q_INVOKABLE Channel *getChannel(OrvEnums::OrvChannel type, int instance,
                                    Channel::ALWAYS_LINKED linkType);
    Q_INVOKABLE Channel *getChannel(OrvEnums::OrvChannel type, int instance);
    Q_INVOKABLE Channel *getChannel(int type, int instance);

    Q_INVOKABLE Channel *mainout();
    Q_INVOKABLE Channel *input(int i);
    Q_INVOKABLE Channel *ipadin(int i);
    Q_INVOKABLE Channel *fxsend(int i);
    Q_INVOKABLE Channel *fxreturn(int i);
    Q_INVOKABLE Channel *subgroup(int i);
    Q_INVOKABLE Channel *aux(int i);
    Q_INVOKABLE Channel *vca(int i);
    Q_INVOKABLE Channel *matrix(int i);
    Q_INVOKABLE Channel *muteGroup(int i);
    Q_INVOKABLE Channel *viewGroup(int i);
    // The i-th send destination of an input: auxes first, then FX sends.
    Q_INVOKABLE Channel *inputRoutingSendMaster(int i);

    Q_INVOKABLE QList<Channel *> channelsFromType(OrvEnums::OrvChannel type);
    Q_INVOKABLE QList<Channel *> channelListForTypes(ChannelTypeList types);

    QList<Channel *> inputChannels() const { return m_inputChannels; }
    QList<Channel *> masterChannels() const { return m_masterChannels; }
    QList<Channel *> matrixInputChannels() const { return m_matrixInputChannels; }
    QList<Channel *> allChannels() const { return m_allChannels; }
    Q_INVOKABLE QList<Channel *> getMuteGroupAssignableInputs() const { return m_muteGroupAssignableInputs; }
    Q_INVOKABLE QList<Channel *> getMuteGroupAssignableOutputs() const { return m_muteGroupAssignableOutputs; }

    // Element i of the list; null for an index outside it.
    Q_INVOKABLE Channel *inputChannelAtIndex(int i) const;
    Q_INVOKABLE Channel *masterChannelAtIndex(int i) const;
    Q_INVOKABLE Channel *muteGroupAssignableInputAtIndex(int i) const;
    Q_INVOKABLE Channel *muteGroupAssignableOutputAtIndex(int i) const;

    // The first master channel that no access limit hides; the main output
    // when every master is limited or there is none.
    Channel *firstUnlimitedMasterChannel();

    // Sets every A/B select parameter as a user edit (sent to the mixer).
    Q_INVOKABLE void assignAllInputsTo(bool inputRoutingAOrB);

    ChannelTypeList channelTypes() const { return m_channelTypes; }
    ChannelTypeList inputChannelTypes() const { return m_inputChannelTypes; }
    ChannelTypeList masterChannelTypes() const { return m_masterChannelTypes; }
    ChannelTypeList hybridChannelTypes() const { return m_hybridChannelTypes; }
    ChannelTypeList matrixInputChannelTypes() const { return m_matrixInputChannelTypes; }
    ChannelTypeList nonChannelTypes() const { return m_nonChannelTypes; }

    Q_INVOKABLE int numberOfChannelsForType(OrvEnums::OrvChannel type) const;
    Q_INVOKABLE int numberOfInputs() const;
    Q_INVOKABLE int numberOfReturns() const;
    Q_INVOKABLE int numberOfFxReturns() const;
    Q_INVOKABLE int numberOfSubgroups() const;
    Q_INVOKABLE int numberOfVcas() const;
    Q_INVOKABLE int numberOfMuteGroups() const;
    Q_INVOKABLE int numberOfViewGroups() const;
    Q_INVOKABLE int numberOfAuxes() const;
    Q_INVOKABLE int numberOfMatrixes() const;
    Q_INVOKABLE int numberOfInputRoutingSends() const;
    Q_INVOKABLE int numberOfFxRoutingSends() const;
    Q_INVOKABLE int numberOfInputChannels() const;
    Q_INVOKABLE int numberOfMasterChannels() const;
    Q_INVOKABLE int numberOfMuteGroupAssignableInputs() const;
    Q_INVOKABLE int numberOfMuteGroupAssignableOutputs() const;

    QList<int> getInputSources() const { return m_inputSources; }
    QList<int> getOutputSources() const { return m_outputSources; }
    QList<int> getTalkbackSources() const { return m_talkbackSources; }
    QList<int> getMatrixSources() const { return m_matrixSources; }
    QList<int> getIPadSources() const { return m_iPadSources; }
    QList<QObject *> getInputADestinations() const { return m_inputADestinations; }
    QList<QObject *> getInputBDestinations() const { return m_inputBDestinations; }
    QList<QObject *> getOutputHardwareDestinations() const { return m_outputHardwareDestinations; }
    QList<QObject *> getOutputUsbDestinations() const { return m_outputUsbDestinations; }
    QList<QObject *> getOutputDanteDestinations() const { return m_outputDanteDestinations; }
    QList<QObject *> getTalkbackDestinations() const { return m_talkbackDestinations; }
    QList<QObject *> getIPadDestinations() const { return m_iPadDestinations; }

    // Builds every list; run once by the creation function.
    void createChannels();

signals:
    // Change signal of the fixed lists; never emitted.
    void nullSignal();
    // Emitted by the interface's solo buttons to make bindings re-read.
    void anySoloEnabledChanged();

public slots:
    bool getAnySoloEnabled();

private:
    // Cache key of one channel. Kind, instance and side are kept apart so
    // that no instance, however large or negative, can alias another kind.
    struct ChannelKey {
        int type;
        int instance;
        int side;
        bool operator<(const ChannelKey &other) const;
    };

    QList<Channel *> channelsForTypes(const ChannelTypeList &types);
    QList<QObject *> objectsForTypes(const ChannelTypeList &types);
    void appendRange(QList<int> &list, int base, int count) const;

    ChannelTypeList m_channelTypes;
    ChannelTypeList m_inputChannelTypes;
    ChannelTypeList m_masterChannelTypes;
    ChannelTypeList m_hybridChannelTypes;
    ChannelTypeList m_matrixInputChannelTypes;
    ChannelTypeList m_nonChannelTypes;
    ChannelTypeList m_muteGroupInputTypes;
    ChannelTypeList m_muteGroupOutputTypes;
    QList<Channel *> m_inputChannels;
    QList<Channel *> m_masterChannels;
    QList<Channel *> m_matrixInputChannels;
    QList<Channel *> m_allChannels;
    QMap<OrvEnums::OrvChannel, int> m_instanceMap;
    QMap<ChannelKey, Channel *> m_channelCache;
    OrvDevice *m_device = nullptr;
    QList<int> m_inputSources;
    QList<int> m_outputSources;
    QList<int> m_talkbackSources;
    QList<int> m_matrixSources;
    QList<int> m_iPadSources;
    QList<QObject *> m_inputADestinations;
    QList<QObject *> m_inputBDestinations;
    QList<QObject *> m_outputHardwareDestinations;
    QList<QObject *> m_outputUsbDestinations;
    QList<QObject *> m_outputDanteDestinations;
    QList<QObject *> m_talkbackDestinations;
    QList<QObject *> m_iPadDestinations;
    QList<Channel *> m_muteGroupAssignableInputs;
    QList<Channel *> m_muteGroupAssignableOutputs;
};
