#pragma once

#include <QObject>
#include <QStringList>

#include "Channel.h"

class OrvDevice;
class Parameter;

// Readout of what the user touched last on one mixer: up to two lines naming
// the channel, up to two naming the control, and the control's value texts.
// It follows the user's edits of snapshot and global parameters (the QML
// writer of a value), the presenter's touches and channel selection, and the
// linker's re-pointing; the mixer's reports, recalls and link copies do not
// move it, save that a typed effect row whose effect its return no longer
// runs gives way to the return's type id. It only assembles texts: the names come from a rule table
// (ReadoutNameTable), the values from parameterValueForParameter.
class OrvDeviceReadoutViewModel : public QObject
{
    Q_OBJECT
    // The shown control, for the value field to write; null while a
    // channel's name is shown (showsName), which QML reads from the channel
    // names and never writes here.
    Q_PROPERTY(Parameter *lastChangedParameter READ getLastChangedParameter NOTIFY lastChangedParameterChanged)
    Q_PROPERTY(bool showsName READ showsName NOTIFY lastChangedParameterChanged)
    Q_PROPERTY(Channel *currentChannel READ getCurrentChannel NOTIFY currentChannelChanged)
    Q_PROPERTY(QStringList channelNames READ getChannelNames NOTIFY channelNamesChanged)
    Q_PROPERTY(QStringList parameterNames READ getParameterNames NOTIFY parameterNamesChanged)
    Q_PROPERTY(QStringList values READ getValues NOTIFY valuesChanged)
    Q_PROPERTY(int channelNamesCount READ getChannelNamesCount NOTIFY channelNamesCountChanged)
    Q_PROPERTY(int parameterNameCount READ getParameterNameCount NOTIFY parameterNamesChanged)
    Q_PROPERTY(int valueCount READ getValueCount NOTIFY valuesChanged)
    Q_PROPERTY(bool isRadioButtonPress READ getIsRadioButtonPress WRITE setIsRadioButtonPress
                   NOTIFY isRadioButtonPressChanged)
    Q_PROPERTY(bool isEqGraphTouch READ getIsEqGraphTouch WRITE setIsEqGraphTouch NOTIFY isEqGraphTouchChanged)
    Q_PROPERTY(bool isKnobTurn READ getIsKnobTurn WRITE setIsKnobTurn NOTIFY isKnobTurnChanged)

public:
    // Created as a child of the mixer object, which owns it, once the mixer's
    // parameters exist: it connects to every snapshot and global parameter.
    explicit OrvDeviceReadoutViewModel(OrvDevice *device);

    Parameter *getLastChangedParameter() const { return m_lastChangedParameter; }
    bool showsName() const { return m_shown && !m_lastChangedParameter; }

    // Makes the channel current; when the shown control belongs to another
    // channel, the channel's fader becomes the shown control.
    void setCurrentChannel(Channel *channel);
    // Shows the parameter; the one already shown is redone only when forced.
    // A label (a channel's name typed in) is shown as a name, read only.
    Q_INVOKABLE void setCurrentParameter(Parameter *parameter, bool forceUpdate = false);
    // Shows the channel's name (given in the channel menu), read only,
    // redone when it is shown already.
    Q_INVOKABLE void showNameOf(Channel *channel);

    // The one or two lines naming the control; empty where no rule applies.
    QStringList parameterNameForParameter(Parameter *parameter) const;

    bool getIsRadioButtonPress() const { return m_isRadioButtonPress; }
    bool getIsEqGraphTouch() const { return m_isEqGraphTouch; }
    bool getIsKnobTurn() const { return m_isKnobTurn; }
    // Each write stores and signals, changed or not.
    void setIsRadioButtonPress(bool value);
    void setIsEqGraphTouch(bool value);
    void setIsKnobTurn(bool value);

signals:
    void lastChangedParameterChanged();
    void currentChannelChanged();
    void channelNamesChanged();
    void channelNamesCountChanged();
    void parameterNamesChanged();
    void valuesChanged();
    void isRadioButtonPressChanged();
    void isEqGraphTouchChanged();
    void isKnobTurnChanged();

public slots:
    QStringList getChannelNames() const { return m_channelNames; }
    QStringList getParameterNames() const { return m_parameterNames; }
    QStringList getValues() const { return m_values; }
    Channel *getCurrentChannel() const { return m_currentChannel; }
    int getChannelNamesCount() const { return m_channelNames.size(); }
    int getParameterNameCount() const { return m_parameterNames.size(); }
    int getValueCount() const { return m_values.size(); }

    // A user edit of a snapshot or global parameter.
    void parameterValueChanged(Parameter *parameter);
    // The value texts of a parameter, several where a value is shown in
    // several units; valueOnly drops the units. While the EQ graph is held a
    // band's parameters read as the band's gain and frequency.
    QStringList parameterValueForParameter(Parameter *parameter, bool valueOnly) const;

public:
    // The texts of the parameter's own value, also while the EQ graph is
    // held: what a control shows beside itself.
    QStringList ownValueForParameter(Parameter *parameter, bool valueOnly) const;

private:
    void hookupParameterChangeSignals(OrvDevice *device);
    // The type of FX return fx (0-based) changed, by whatever means (a
    // preset, a recall, the mixer): a typed row of the type it ran shown
    // gives its place to the return's type id, which reads the new type.
    void fxTypeChanged(int fx);
    // Shows what (a control, or a label read only), control the same
    // parameter writable or null for a label.
    void show(const Parameter *what, Parameter *control, bool forceUpdate);
    void updateChannelName(const Parameter *parameter);
    void updateParameterName(Parameter *parameter);
    void updateValue(Parameter *parameter);
    void updateForChannel(Channel *channel, const QString &text, bool keepUnlinkedName);
    void updateForChannel(Channel *channel, bool keepUnlinkedName);
    void updateForMonoChannel(Channel *channel);
    void setChannelNames(const QStringList &names);
    // The strip a parameter belongs to, from its own mixer's channel model;
    // for a typed effect row and an effect type id, the FX return.
    Channel *channelOf(const Parameter *parameter) const;
    // The FX return whose typed row or type id the parameter is, or null.
    Channel *fxReturnOf(const Parameter *parameter) const;
    // The FX return whose type id the parameter is (0-based), or -1.
    int fxTypeIndexOf(const Parameter *parameter) const;
    // Whether the parameter is an FX return's type id.
    bool isFxTypeParameter(const Parameter *parameter) const;
    // Whether the shown control belongs to the channel.
    bool showsControlOf(const Channel *channel) const;
    QStringList valueTexts(Parameter *parameter, bool valueOnly, bool bandPair) const;
    // The channel names follow the current channel's link (a pair's name
    // while linked, the channel's own once unlinked) and its name, whoever
    // sets it (the mixer, or a refused rename taken back).
    void followLinkOf(Channel *channel);
    void currentChannelLinkChanged();

    OrvDevice *m_device;
    QStringList m_channelNames;
    QStringList m_parameterNames;
    QStringList m_values;
    // What is shown, and the same when it is a control: a label shown (a
    // channel's name) is never handed out writable.
    const Parameter *m_shown = nullptr;
    Parameter *m_lastChangedParameter = nullptr;
    Channel *m_currentChannel = nullptr;
    QMetaObject::Connection m_linkConnection;
    QMetaObject::Connection m_nameConnection;
    bool m_isRadioButtonPress = false;
    bool m_isEqGraphTouch = false;
    bool m_isKnobTurn = false;
};
