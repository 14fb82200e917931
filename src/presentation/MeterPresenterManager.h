#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include "Device.h"

class MeterParameter;
class MeterPresenter;

// The one owner of the meter presenters (QML _meterpresentermanager): one
// presenter per meter parameter, made on the first request. The application
// empties the table and names the new mixer whenever another mixer becomes
// current, and has every current mixer's online changes reset the presenters.
class MeterPresenterManager : public QObject
{
    Q_OBJECT

public:
    static MeterPresenterManager* singleton();

    explicit MeterPresenterManager(QObject* parent = nullptr);

    // Deletes every presenter at once and empties the table.
    void clearMeterPresenters();
    int presenterCount() const { return m_presenters.size(); }
    // The mixer whose meters are shown; the reset looks at it.
    void setCurrentDevice(Device* device) { m_currentDevice = device; }

public slots:
    // The presenter of that meter, made and kept on the first request; a null
    // parameter has one presenter of its own.
    MeterPresenter* presenterForParameter(MeterParameter* parameter);
    // Silences every presenter unless the current mixer is online: the meters
    // drop at once instead of decaying from the last readings.
    void resetMeterPresenters();

private:
    QHash<MeterParameter*, MeterPresenter*> m_presenters;
    QPointer<Device> m_currentDevice;
};
