#pragma once

#include <QObject>

// One factory or user processing preset; for now only its type for QML.
class Preset : public QObject
{
    Q_OBJECT

public:
    explicit Preset(QObject* parent = nullptr);
};
