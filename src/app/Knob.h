#pragma once

#include <QObject>

// One band handle of the EQ curve item; for now only its type for QML.
class Knob : public QObject
{
    Q_OBJECT

public:
    explicit Knob(QObject* parent = nullptr);
};
