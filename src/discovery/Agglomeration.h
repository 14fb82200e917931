#pragma once

#include <QObject>

// A group of speaker boxes shown as one entry; for now only its type for QML.
class Agglomeration : public QObject
{
    Q_OBJECT

public:
    explicit Agglomeration(QObject* parent = nullptr);
};
