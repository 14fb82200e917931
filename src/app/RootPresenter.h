#pragma once

#include <QObject>

// Top-level navigation state of the interface (QML _rootPresenter); for now
// its enumerations, which the documents use by type name.
class RootPresenter : public QObject
{
    Q_OBJECT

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

    explicit RootPresenter(QObject* parent = nullptr);
};
