#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include "OrvEnums.h"

class AccessLimit;
class MeterParameter;
enum class ChannelFunction : quint8;
class OrvDevice;
class OrvDeviceChannelModel;
class OrvDeviceParameterModel;
class Parameter;

// The parameters a channel hands to QML as a list; they stay owned by their
// parameter model.
typedef QList<Parameter *> ParameterList;

// One strip of one mixer: its kind, 0-based instance and, for the
// always-stereo main output and effects returns, its side (0 the strip as a
// whole, 1 left, 2 right). It keeps no values: every answer is computed on
// call from the mixer's parameter model, the channel model's lists and the
// access limits, so nothing goes stale. The only state is the cached name
// parameter.
//
// Every parameter operation first tests isValid() and answers null, false or
// an empty list for a kind the model lacks, an instance beyond its count, or
// an index argument outside the destination kind's count.
//
// Lives on the GUI thread; isLinked(), isLeftChannel() and rightChannel() are
// also called from the worker threads of the layout's access filter while
// the GUI thread waits, and only read.
class Channel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(OrvEnums::OrvChannel type READ getType NOTIFY typeChanged)
    Q_PROPERTY(int instance READ getInstance NOTIFY instanceChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString shortName READ shortName NOTIFY shortNameChanged)
    Q_PROPERTY(QString explicitShortName READ getExplicitShortName NOTIFY explicitShortNameChanged)
    Q_PROPERTY(QString explicitDefaultName READ getExplicitDefaultName NOTIFY explicitDefaultNameChanged)
    Q_PROPERTY(QString explicitUserName READ getExplicitUserName NOTIFY explicitUserNameChanged)
    Q_PROPERTY(QString matrixName READ matrixName NOTIFY nameChanged)
    Q_PROPERTY(bool isLinked READ isLinked NOTIFY isLinkedChanged)
    Q_PROPERTY(bool isAccessLimited READ isAccessLimited NOTIFY isAccessLimitedChanged)

public:
    enum ALWAYS_LINKED {
        ALWAYS_LINKED_NO = 0,
        ALWAYS_LINKED_LEFT = 1,
        ALWAYS_LINKED_RIGHT = 2
    };
    Q_ENUM(ALWAYS_LINKED)

    // What a quick-assign tile dropped on the strip sets.
    enum QuickAssign {
        QuickAssignName,      // value: the name text; "None" clears the name
        QuickAssignIcon,      // value: the built-in icon's position
        QuickAssignColour,    // value: the palette position
        QuickAssignShowImage  // value: the 0-based user-image slot, -1 for none
    };
    Q_ENUM(QuickAssign)

    // Called only by the channel model, which becomes the parent.
    Channel(OrvDevice *device, OrvDeviceChannelModel *model, OrvEnums::OrvChannel type,
            int instance, Channel::ALWAYS_LINKED linkType);

    // The kind's own access limit, or null for kinds without one. The layout
    // and the QML views use ChannelAccess's mapping instead.
    AccessLimit *getAccessLimit() const;
    // The short name of a linked pair ("5-6", "A3-4").
    QString linkedShortName() const;

    ALWAYS_LINKED getSide() const { return m_side; }

    // How a name given reaches the mixer: typed (a field, "Default Name", a
    // tile: the readout shows it), pasted (a paste or a preset, sent like
    // the values beside it), or mirrored (the linker's copy of what the
    // mixer copies itself: kept here, not sent).
    enum NameWay { NameTyped, NamePasted, NameMirrored };
    [[nodiscard]] bool giveName(const QString &name, NameWay way);
    // The name parameter, to read and to address; it is written only
    // through giveName (and by the mixer's own reports).
    const Parameter *nameParameter() const;

signals:
    // Declared for the properties; type, instance and the explicit short and
    // default names never change.
    void typeChanged();
    void instanceChanged();
    void explicitShortNameChanged();
    void explicitDefaultNameChanged();

    void nameChanged();
    void shortNameChanged();
    void explicitUserNameChanged();
    void isLinkedChanged();
    void isAccessLimitedChanged();

public slots:
    // Identity and kinds.
    OrvDevice *getDevice() const { return m_device; }
    OrvEnums::OrvChannel getType() const { return m_type; }
    int getInstance() const { return m_instance; }
    bool isEqual(Channel *otherChannel) const;
    bool isValid() const;
    bool isInputChannel() const;
    bool isMasterChannel() const;
    bool isHybridChannel() const;
    bool isMatrixInputChannel() const;
    bool isNonChannel() const;
    bool isNullChannel() const { return m_type == OrvEnums::ORVCHANNEL_NULL; }
    bool isIpadIn() const { return m_type == OrvEnums::ORVCHANNEL_IPADIN; }
    bool isFxSend() const { return m_type == OrvEnums::ORVCHANNEL_FXSEND; }
    bool isFxReturn() const { return m_type == OrvEnums::ORVCHANNEL_FXRETURN; }
    bool isSubgroup() const { return m_type == OrvEnums::ORVCHANNEL_SUBGROUP; }
    bool isAux() const { return m_type == OrvEnums::ORVCHANNEL_AUX; }
    bool isVca() const { return m_type == OrvEnums::ORVCHANNEL_VCA; }
    bool isMatrix() const { return m_type == OrvEnums::ORVCHANNEL_MATRIX; }
    bool isMainout() const { return m_type == OrvEnums::ORVCHANNEL_MAINOUT; }
    bool isFx() const;
    bool isAssignedChannel() const;

    // Stereo pairs.
    bool isLinkable() const;
    bool isLinked() const;
    bool isAlwaysLinked() const;
    bool isLinkedOrAlwaysLinked() const;
    bool isLeftChannel() const;
    bool isRightChannel() const;
    bool isLeftInstance(int instance) const { return (instance & 1) == 0; }
    bool isRightInstance(int instance) const { return (instance & 1) == 1; }
    int leftInstance(int instance) const { return instance & ~1; }
    int rightInstance(int instance) const { return instance | 1; }
    Channel *leftChannel() const;
    Channel *rightChannel() const;
    Channel *linkChannel() const;
    Parameter *linkParameter() const;
    void handleLinkedChanged();

    // Related channels.
    Channel *fxReturnChannel() const;
    Channel *fxSendChannel() const;
    Channel *preampChannel() const;

    bool isAccessLimited() const;
    bool isInMembersOnly() const;

    // Names.
    QString description() const;
    QString accessibilityText() const;
    QString shortName(bool forceNoLinkedName) const;
    QString shortName() const { return shortName(false); }
    QString unlinkedShortName() const { return shortName(true); }
    QString getExplicitShortName() const { return shortName(true); }
    QString defaultName() const;
    QString getExplicitDefaultName() const { return defaultName(); }
    QString linkedDefaultName() const;
    QString name() const;
    bool nameIsDefault() const;
    QString matrixName() const;
    QString getExplicitUserName() const { return getNameParameterValue(); }
    QString getNameParameterValue() const;
    // The one door to the channel's name: every name given to the channel
    // passes here (a name field, the menu's "Default Name", a quick-assign
    // name tile, a paste, a preset and its reset, the linker's copy to the
    // partner); an empty name is the default name. A mixer whose connection
    // is down (not the offline stand-in) takes its own state back when it
    // returns, over a name changed meanwhile: a name other than the one
    // held is not taken and the mixer's requestRefused says it was not sent.
    // Whether the channel holds the name now.
    bool giveName(const QString &name) { return giveName(name, NameTyped); }

    // Colours, pictures, analyser.
    QColor getBackgroundColor() const;
    QColor getDefaultBackgroundColor() const;
    void setColorFromColorPaletteIndex(int colorIndex);
    // A quick-assign tile's value; the picture of a linked pair is the left
    // channel's.
    void applyQuickAssign(Channel::QuickAssign kind, const QVariant &value);
    // A picture file for this channel (the window hands a linked pair's left
    // channel): taken into the current show as a user image, the channel
    // pointing at it, once the mixer's show gate lets it through; refused,
    // it is said and nothing is taken.
    void takeUserPicture(const QString &path);
    QString getImagePath() const;
    int routingSourceForRta() const;

    // Strip functions.
    Parameter *faderParameter() const;
    Parameter *muteParameter() const;
    Parameter *soloParameter() const;
    Parameter *panOrBalParameter() const;
    Parameter *trimParameter() const;
    Parameter *polarityParameter() const;
    Parameter *preAmpGainParameter() const;
    Parameter *preAmp48VParameter() const;
    Parameter *safeParameter() const;
    Parameter *imageIndexParameter() const;
    Parameter *colorIndexParameter() const;
    Parameter *fxTypeidParameter() const;

    // Routing.
    Parameter *inputRoutingABSelectParameter() const;
    Parameter *inputRoutingASourceParameter() const;
    Parameter *inputRoutingBSourceParameter() const;
    Parameter *outputRoutingSourceParameter() const;
    Parameter *talkbackAssignSourceParameter() const;
    Parameter *iPadRecordingSourceParameter() const;
    Parameter *sendSourceParameter() const;
    Parameter *useLrPanParameter() const;
    Parameter *useLrMuteParameter() const;

    // Parametric EQ (bands 0 low, 1 low-mid, 2 high-mid, 3 high).
    Parameter *eqEnableParameter() const;
    bool hasParametricEqualizer() const { return eqEnableParameter() != nullptr; }
    Parameter *eqModelParameter() const;
    Parameter *eqTypeParameter(int band) const;
    Parameter *eqFrequencyParameter(int band) const;
    Parameter *eqGainParameter(int band) const;
    Parameter *eqQParameter(int band) const;
    ParameterList eqTypeParameters() const;
    ParameterList eqFrequencyParameters() const;
    ParameterList eqGainParameters() const;
    ParameterList eqQParameters() const;

    // Filters and graphic EQ (bands 0 to 30).
    Parameter *hpfEnableParameter() const;
    bool hasHighPassFilter() const { return hpfEnableParameter() != nullptr; }
    Parameter *hpfFrequencyParameter() const;
    Parameter *hpfSlopeParameter() const;
    Parameter *lpfEnableParameter() const;
    bool hasLowPassFilter() const { return lpfEnableParameter() != nullptr; }
    Parameter *lpfFrequencyParameter() const;
    Parameter *lpfSlopeParameter() const;
    Parameter *geqEnableParameter() const;
    bool hasGraphicEqualizer() const { return geqEnableParameter() != nullptr; }
    Parameter *geqGainParameter(int band) const;
    ParameterList geqGainParameters() const;

    // Dynamics.
    bool hasDynamics() const;
    Parameter *gateEnableParameter() const;
    bool hasGate() const { return gateEnableParameter() != nullptr; }
    Parameter *gateModelParameter() const;
    Parameter *gateThreshParameter() const;
    Parameter *gateAttackParameter() const;
    Parameter *gateReleaseParameter() const;
    Parameter *gateRangeParameter() const;
    Parameter *gateHoldParameter() const;
    Parameter *compEnableParameter() const;
    bool hasCompressor() const { return compEnableParameter() != nullptr; }
    Parameter *compModelParameter() const;
    Parameter *compGainParameter() const;
    Parameter *compThreshParameter() const;
    Parameter *compAttackParameter() const;
    Parameter *compReleaseParameter() const;
    Parameter *compRatioParameter() const;
    Parameter *compKneeParameter() const;

    // Alignment delay.
    Parameter *alignmentDelayEnableParameter() const;
    bool hasAlignmentDelay() const { return alignmentDelayEnableParameter() != nullptr; }
    Parameter *alignmentDelayDistanceParameter() const;

    // Meters; the lists keep fixed positions with null entries.
    MeterParameter *meterParameter() const;
    MeterParameter *gateInputMeterParameter() const;
    MeterParameter *gateReductionMeterParameter() const;
    MeterParameter *gateOutputMeterParameter() const;
    MeterParameter *compInputMeterParameter() const;
    MeterParameter *compReductionMeterParameter() const;
    MeterParameter *compOutputMeterParameter() const;
    ParameterList stripMeterParameters() const;
    ParameterList compMeterParameters() const;
    ParameterList gateMeterParameters() const;

    // Sends from this channel, by destination instance.
    Parameter *auxsendFaderParameter(int aux) const;
    Parameter *auxsendMuteParameter(int aux) const;
    Parameter *auxsendPanOrBalParameter(int aux) const;
    Parameter *fxsendFaderParameter(int fx) const;
    Parameter *fxsendMuteParameter(int fx) const;
    Parameter *matrixFaderParameter(int matrix) const;
    Parameter *matrixMuteParameter(int matrix) const;
    Parameter *matrixPanOrBalParameter(int matrix) const;
    ParameterList auxSendFaderParameters() const;
    ParameterList auxSendMuteParameters() const;
    ParameterList auxSendPanOrBalParameters() const;
    ParameterList fxSendFaderParameters() const;
    ParameterList fxSendMuteParameters() const;
    ParameterList matrixFaderParameters() const;
    ParameterList matrixMuteParameters() const;
    ParameterList matrixPanOrBalParameters() const;
    bool hasEffectSend() const;

    // Sends towards the master whose mix is edited.
    Parameter *sendFaderParameterForMasterChannel(Channel *masterChannel) const;
    Parameter *sendMuteParameterForMasterChannel(Channel *masterChannel) const;
    Parameter *sendPanOrBalParameterForMasterChannel(Channel *masterChannel) const;
    ParameterList sendFaderParametersForMasterChannelType(OrvEnums::OrvChannel channelType) const;
    ParameterList sendMuteParametersForMasterChannelType(OrvEnums::OrvChannel channelType) const;
    ParameterList sendPanOrBalParametersForMasterChannelType(OrvEnums::OrvChannel channelType) const;
    Parameter *faderParameterForMasterChannel(Channel *masterChannel) const;

    // Assignments of this channel to groups and buses.
    Parameter *subGroupAssignParameter(int subGroup) const;
    Parameter *vcaAssignParameter(int vca) const;
    Parameter *muteGroupAssignParameter(int muteGroup) const;
    Parameter *viewGroupAssignParameter(int viewGroup) const;
    Parameter *lrAssignParameter() const;
    ParameterList subGroupAssignParameters() const;
    ParameterList vcaAssignParameters() const;
    ParameterList muteGroupAssignParameters() const;
    ParameterList viewGroupAssignParameters() const;
    int numberOfSubGroupAssignParameters() const { return subGroupAssignParameters().size(); }
    int numberOfVcaAssignParameters() const { return vcaAssignParameters().size(); }
    int numberOfMuteGroupAssignParameters() const { return muteGroupAssignParameters().size(); }
    int numberOfViewGroupAssignParameters() const { return viewGroupAssignParameters().size(); }
    // The argument is the master (group or bus).
    Parameter *assignParameterForMasterChannel(Channel *assignedChannel) const;
    ParameterList assignParametersForMasterChannelType(OrvEnums::OrvChannel assignedChannelType) const;

    // Assignments to this channel as the group or bus.
    ParameterList assignmentParametersFromChannels(QList<Channel *> channels) const;
    ParameterList assignmentParameters() const;
    ParameterList assignmentParametersForArrayOfTypes(QList<OrvEnums::OrvChannel> channelTypes) const;
    QList<Channel *> assignedChannels() const;

private:
    // The parameter model when the channel is valid, else null.
    OrvDeviceParameterModel *validModel() const;
    int countOf(OrvEnums::OrvChannel type) const;
    bool indexBelowCount(int index, OrvEnums::OrvChannel type) const;
    bool rightSide() const { return m_side == ALWAYS_LINKED_RIGHT; }
    // The function's row for this channel's kind (ChannelParameters.cpp),
    // called with n as its index; a send's n checked against the
    // destination kind's count first.
    Parameter *lookup(ChannelFunction function, int n = 0) const;
    MeterParameter *meterLookup(ChannelFunction function) const;
    Parameter *sendLookup(ChannelFunction function, OrvEnums::OrvChannel destination, int n) const;
    // The row of a master kind that takes assignments: the accessor of the
    // assigned channel (kind, instance) towards master instance n.
    static Parameter *assignmentOf(OrvDeviceParameterModel *model, OrvEnums::OrvChannel masterType,
                                   OrvEnums::OrvChannel assignedType, int assignedInstance, int n);
    // This channel's assignment to master instance n, or null beyond the
    // master kind's count; the list of them for every master instance.
    Parameter *assignmentTo(OrvEnums::OrvChannel masterType, int n) const;
    ParameterList assignListFor(OrvEnums::OrvChannel masterType) const;
    // Names that depend on more than the kind (ChannelNames.cpp).
    QString instanceLabel() const;
    bool onlyEffectsReturn() const;
    bool isIpadInterfaceSide() const;
    QString specialShortName() const;
    QString specialDefaultName() const;
    QPair<QString, QString> pairLabels() const;

    OrvDevice *m_device;
    OrvDeviceChannelModel *m_channelModel;
    OrvDeviceParameterModel *m_parameterModel;
    OrvEnums::OrvChannel m_type;
    int m_instance;
    ALWAYS_LINKED m_side;
    // The raw name parameter, writable: giveName's and the name signals'.
    Parameter *writableNameParameter() const;
    mutable Parameter *m_nameParameter = nullptr;
};
