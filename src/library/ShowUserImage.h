#pragma once

#include <QObject>

// One user picture of a show; for now only its type for QML.
class ShowUserImage : public QObject
{
    Q_OBJECT

public:
    explicit ShowUserImage(QObject* parent = nullptr);
};
