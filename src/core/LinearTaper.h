/*
 * Equal travel per unit of value: from 0 to 10, 0.25 gives 2.5.
 */
#pragma once

#include "Taper.h"

class LinearTaper : public Taper
{
    Q_OBJECT
public:
    LinearTaper(QObject *parent, float min, float max);

public slots:
    float valueFromPercent(float percent) override;
    float percentFromValue(float value) override;
};
