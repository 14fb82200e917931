#pragma once

#include <QObject>

// Follow mode of a hardware controller; registered for QML, never created in this system.
class ControllerViewPresenter : public QObject
{
    Q_OBJECT

public:
    explicit ControllerViewPresenter(QObject* parent = nullptr);
};
