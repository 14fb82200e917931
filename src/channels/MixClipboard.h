#pragma once

#include <QObject>

// The clipboard of mixes; for now only the object published at start-up.
class MixClipboard : public QObject
{
    Q_OBJECT

public:
    explicit MixClipboard(QObject* parent = nullptr);
};
