/*
 * Hands the parent item to QQuickItem and adds nothing.
 */
#include "EqualizerWidget.h"

EqualizerWidget::EqualizerWidget(QQuickItem* parent)
    : QQuickItem(parent)
{
}
