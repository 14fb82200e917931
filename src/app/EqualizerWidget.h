#pragma once

#include <QQuickItem>

// The EQ curve item that documents create; for now an item that draws nothing.
class EqualizerWidget : public QQuickItem
{
    Q_OBJECT

public:
    explicit EqualizerWidget(QQuickItem* parent = nullptr);
};
