#pragma once

#include <QObject>

// The constant catalogue of the speaker models; for now only the object published to QML.
class SkerryDeviceInfo : public QObject
{
    Q_OBJECT

public:
    static SkerryDeviceInfo* singleton();

    explicit SkerryDeviceInfo(QObject* parent = nullptr);

public slots:
    // The speakers' data-format version and application ids (read by the
    // connect sequence).
    int xmlVersion() const { return 18; }
    int bootAppId() const { return 1; }
    int mainAppId() const { return 2; }
};
