#pragma once

#include <QObject>
#include <QString>

#include <functional>

class OrvDevice;
class Show;

// What channels ask of the layers above them: the current mixer (kept by the
// mixer list) and the picture files of built-in icons and of a show's user
// images (kept by the show library). The application installs the providers
// once at start-up; until then each answer is null or empty.
// Relays the mixer list's change of current mixer to the layers below it;
// the application connects the mixer list to it at start-up.
class CurrentDeviceNotifier : public QObject
{
    Q_OBJECT

signals:
    void currentDeviceChanged();
};

class ChannelServices
{
public:
    using DeviceProvider = std::function<OrvDevice *()>;
    using IconPathProvider = std::function<QString(int index)>;
    using UserImagePathProvider = std::function<QString(Show *show, int index)>;

    static void setCurrentDeviceProvider(DeviceProvider provider);
    static void setIconPathProvider(IconPathProvider provider);
    static void setUserImagePathProvider(UserImagePathProvider provider);

    // Emits currentDeviceChanged after every change of current mixer; lives
    // for the process.
    static CurrentDeviceNotifier *notifier();

    // The mixer the whole program works on; null without a provider.
    static OrvDevice *currentDevice();
    // The resource URL of built-in icon index; empty outside the icon table.
    static QString iconPath(int index);
    // The file of user image slot index of the show; empty for an empty slot.
    static QString userImagePath(Show *show, int index);
};
