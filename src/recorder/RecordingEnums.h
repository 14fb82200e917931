#pragma once

#include <QObject>

// The recorder and player enumerations for QML; for now only the type.
class RecordingEnums : public QObject
{
    Q_OBJECT

public:
    explicit RecordingEnums(QObject* parent = nullptr);
};
