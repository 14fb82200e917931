/*
 * Interpolates between the logarithms of the bounds, so half travel from 20 to 20000 gives about
 * 632.
 */
#pragma once

#include "Taper.h"

// Equal travel per decade (frequency knobs).
class LogarithmicTaper : public Taper
{
    Q_OBJECT
public:
    LogarithmicTaper(QObject *parent, float min, float max);

public slots:
    float valueFromPercent(float percent) override;
    float percentFromValue(float value) override;
    void setMinumumMaximum(float min, float max) override;

private:
    // Logarithms of the accepted bounds; refused bounds leave them unchanged.
    float m_lnMinimum = 0.0f;
    float m_lnMaximum = 0.0f;
};
