#pragma once

#include <QObject>

// Value-to-text formatting of parameters for QML; for now only the object published at start-up.
class ParameterFormatter : public QObject
{
    Q_OBJECT

public:
    explicit ParameterFormatter(QObject* parent = nullptr);
};
