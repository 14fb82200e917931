#pragma once

#include <QList>
#include <QObject>

class Channel;
class OrvDevice;
class Parameter;
class QTimer;

// The application side of a mixer's real-time analyser. It switches the
// mixer's analyser on and off and points it at a channel through two
// device-wide parameters (enable, and the input as a routing-source code),
// tells the views whether the analyser shows the channel the user looks at,
// and keeps the spectrogram history: 50 rows of 31 band colours, the newest
// first, one row every 100 ms while a spectrogram view is open.
//
// A history row holds 62 values: the hues of bands 0..30, then their
// lightnesses, all in 0..1; an empty history (all zeros) is black.
class RtaManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool rtaEnabled READ getRtaEnabledForCurrentSource NOTIFY rtaEnabledForCurrentSourceChanged)
    Q_PROPERTY(int redValue READ getRedValue WRITE setRedValue NOTIFY redValueChanged)
    Q_PROPERTY(int blueValue READ getBlueValue WRITE setBlueValue NOTIFY blueValueChanged)
    Q_PROPERTY(QList<qreal> huesAndLightnesses READ getHuesAndLightnesses NOTIFY colorsChanged)

public:
    static constexpr int bandCount = 31;
    static constexpr int rowCount = 50;
    static constexpr int valuesPerRow = 2 * bandCount;
    static constexpr int rowIntervalMs = 100;

    // Created as a child of the mixer object after its parameter model; with
    // no mixer (or no such parameters) the analyser has no parameters to use.
    explicit RtaManager(OrvDevice *device);
    ~RtaManager() override;

    // On, and the mixer's analyser input is the current source (simply on
    // when the mixer has no input parameter).
    bool getRtaEnabledForCurrentSource() const;
    int getRedValue() const { return m_redValue; }
    int getBlueValue() const { return m_blueValue; }
    // Not range-checked: the views keep at least 5 dB between the two.
    void setRedValue(int value);
    void setBlueValue(int value);
    QList<qreal> getHuesAndLightnesses() const { return m_huesAndLightnesses; }

    bool isAnalyserOn() const { return m_analyserOn; }
    int currentSource() const { return m_currentSource; }
    int spectroCount() const { return m_spectroCount; }
    bool isTimerRunning() const;

    // Hue and lightness of a level between the blue (coldest) and red
    // (hottest) levels; levels outside are clamped to the ends.
    static void colourOf(int level, int blueValue, int redValue, qreal *hue, qreal *lightness);
    // The routing source that points the analyser at the channel; 0 when the
    // channel cannot feed it.
    static int routingSourceForRta(const Channel *channel);

    Q_INVOKABLE void spectroAdded();
    Q_INVOKABLE void spectroRemoved();
    Q_INVOKABLE void resetHuesAndLightnesses();
    Q_INVOKABLE int maxSpectroCount() const { return rowCount; }
    // Switching on points the mixer's analyser at the channel given (when
    // one is), whatever the follow setting; switching off switches the
    // mixer's analyser off too.
    Q_INVOKABLE void setRtaEnabled(bool enabled, Channel *channel);
    Q_INVOKABLE void setRtaEnabled(bool enabled);
    // Only the flag: the mixer's parameters are left alone.
    Q_INVOKABLE void turnOffRta();

    // Called by the mixer's presenter with its selected channel whenever the
    // selected or the input channel changes.
    void setCurrentChannelRoutingSource(Channel *channel);

signals:
    void blueValueChanged();
    void redValueChanged();
    void colorsChanged();
    void rtaEnabledForCurrentSourceChanged();

public slots:
    // One spectrogram row from the band meters' latest readings.
    void update();
    void rtaEnabledParamChanged();
    void rtaChannelParamChanged();

private:
    bool m_analyserOn = false;
    int m_currentSource = 0;
    Parameter *m_enableParameter = nullptr;
    Parameter *m_inputParameter = nullptr;
    int m_spectroCount = 0;
    int m_blueValue = -60;
    int m_redValue = 0;
    QTimer *m_timer = nullptr;
    OrvDevice *m_device = nullptr;
    QList<qreal> m_huesAndLightnesses;
};
