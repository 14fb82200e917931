#pragma once

#include "MeterReading.h"
#include "ParameterBatch.h"
#include "array_info.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class CarilloDevice;

// What a connection tells its listeners: the mixer object, the speaker, the
// connectivity manager. Owned by the connection and on its thread; listeners
// on other threads get the reports queued.
class ConnectionEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // True when anyone listens to update_meter: single readings cost a
    // signal each.
    bool hasSingleMeterListeners() const;

signals:
    void device_fail(CarilloDevice* connection, uint delayMs);
    void device_online(bool online);
    void go_offline();
    void go_to_wired_device();
    void got_hard_info(QVariantMap info);
    void got_soft_info(QVariantMap info);
    void got_device_name(QString name);
    void syncing_changed(bool syncing);
    // A full connection began: the changes handed over from now on are held
    // until the device has sent its whole state, and go out after it: those
    // of the batches numbered above changesTakenUpTo.
    void connection_started(quint64 changesTakenUpTo);
    // The user's changes the link that ended had written or queued and the
    // device never answered, and those held for it that the new connection
    // drops (a target, id and the value each was to go out with), told as
    // the link starts afresh: the device may not hold them.
    void changes_unanswered(ParameterBatch changes);
    void update_speaker(array_info info);
    // Each reading on its own, for whoever listens to single readings.
    void update_meter(int meterId, QVariant level);
    // Every reading of one meter message at once: one event across threads.
    void update_meters(MeterReadings readings);
    // The values or labels of one parameter message at once: one event
    // across threads, however many values it carries.
    void update_parameters(ParameterBatch batch);
    void load_current_show();
    void tunnel_to_mixer(void* connection);
    // A request slot refused its request and sent nothing: the slot's name
    // and a text for the user.
    void request_refused(QString request, QString reason);
    void begin_update();
    void end_update();
};
