#pragma once

#include <QObject>
#include <QPointer>

class AccessLimit;

// Top-level navigation state of the interface (QML _rootPresenter): the
// primary view, the open slide-over, the desktop quick-access and
// quick-assign panels and the effects processor on show. It tells the current
// mixer's presenter whether the mixer view is showing and moves the user out
// of a view that an access limit has just closed.
class RootPresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(PRIMARY_VIEW currentPrimaryView READ currentPrimaryView WRITE setCurrentPrimaryView
                   NOTIFY currentPrimaryViewChanged)
    Q_PROPERTY(SLIDEOVER_TYPE currentSlideover READ currentSlideover WRITE setCurrentSlideover
                   NOTIFY currentSlideoverChanged)
    Q_PROPERTY(bool connectedDevicesVisible READ connectedDevicesVisible WRITE setConnectedDevicesVisible
                   NOTIFY connectedDevicesVisibleChanged)
    Q_PROPERTY(bool qapVisible READ qapVisible WRITE setQapVisible NOTIFY qapVisibleChanged)
    Q_PROPERTY(bool quickAssignVisible READ quickAssignVisible WRITE setQuickAssignVisible
                   NOTIFY quickAssignVisibleChanged)
    Q_PROPERTY(uint selectedFx READ selectedFx WRITE setSelectedFx NOTIFY selectedFxChanged)

public:
    enum PRIMARY_VIEW {
        PRIMARY_VIEW_OVERVIEW = 0,
        PRIMARY_VIEW_MIXERVIEW = 1,
        PRIMARY_VIEW_CHANNELVIEW = 2,
        PRIMARY_VIEW_DEVICES = 3,
        PRIMARY_VIEW_EFFECTS = 4,
        PRIMARY_VIEW_SHOWS = 5,
        PRIMARY_VIEW_IO_PATCH = 6,
        PRIMARY_VIEW_TOOLS = 7,
        PRIMARY_VIEW_RECORDING = 8
    };
    Q_ENUM(PRIMARY_VIEW)

    enum SLIDEOVER_TYPE {
        SLIDEOVER_NONE = 0,
        SLIDEOVER_DEVICES = 1,
        SLIDEOVER_SETUP = 2,
        SLIDEOVER_SHOWS = 3,
        SLIDEOVER_EFFECTS = 4,
        SLIDEOVER_VIEW_GROUP_CONFIG = 5,
        SLIDEOVER_MUTE_GROUP_CONFIG = 6,
        SLIDEOVER_IO_PATCHING = 7,
        SLIDEOVER_RECORDING = 8,
        SLIDEOVER_QUICKACCESSPANEL = 9,
        SLIDEOVER_QUICKASSIGN = 10
    };
    Q_ENUM(SLIDEOVER_TYPE)

    enum PATCHING_TYPE {
        PATCHING_NONE = 0,
        PATCHING_A_INPUT = 1,
        PATCHING_B_INPUT = 2,
        PATCHING_USB = 3,
        PATCHING_OUTPUT = 4,
        PATCHING_DANTE = 5,
        PATCHING_TALKBACK = 6,
        PATCHING_IPAD_RECORDING = 7
    };
    Q_ENUM(PATCHING_TYPE)

    static RootPresenter* singleton();

    // The start view depends on the system: the channel view on an embedded
    // console ("b2qt"), the mixer view everywhere else.
    explicit RootPresenter(QObject* parent = nullptr, const QString& productType = QString());

    PRIMARY_VIEW currentPrimaryView() const { return m_currentPrimaryView; }
    SLIDEOVER_TYPE currentSlideover() const { return m_currentSlideover; }
    bool connectedDevicesVisible() const { return m_connectedDevicesVisible; }
    bool qapVisible() const { return m_qapVisible; }
    bool quickAssignVisible() const { return m_quickAssignVisible; }
    uint selectedFx() const { return m_selectedFx; }

    void setCurrentPrimaryView(PRIMARY_VIEW view);
    void setCurrentSlideover(SLIDEOVER_TYPE slideover);
    void setConnectedDevicesVisible(bool visible);
    void setQapVisible(bool visible);
    void setQuickAssignVisible(bool visible);
    void setSelectedFx(uint fx);

public slots:
    void currentDeviceChanged();
    void overviewLimitDidChange();
    void channelLimitPossiblyChanged();

signals:
    void currentPrimaryViewChanged();
    void currentSlideoverChanged();
    void connectedDevicesVisibleChanged();
    void qapVisibleChanged();
    void quickAssignVisibleChanged();
    void selectedFxChanged();
    void isDevicesSlideoverVisibleChanged(bool isVisible);
    // Asked by the show list; the shows slide-over answers it.
    void showCurrentShowTab();

private:
    void setDeviceInfo();
    void quickAccessLimitDidChange();
    static AccessLimit* limitNamed(const QString& name);

    PRIMARY_VIEW m_currentPrimaryView = PRIMARY_VIEW_MIXERVIEW;
    SLIDEOVER_TYPE m_currentSlideover = SLIDEOVER_NONE;
    bool m_connectedDevicesVisible = false;
    QPointer<QObject> m_device;
    bool m_qapVisible = false;
    bool m_quickAssignVisible = false;
    uint m_selectedFx = 0;
};
