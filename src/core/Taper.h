#pragma once

#include <QObject>

// Maps a control position (0 = lowest, 1 = highest) to a value and back.
// Faders, knobs and meters share these so that their travel is spread
// unevenly over the range. All arithmetic is single precision.
class Taper : public QObject
{
    Q_OBJECT
public:
    explicit Taper(QObject *parent = nullptr);
    ~Taper() override;

    float minimum() const { return m_minimum; }
    float maximum() const { return m_maximum; }

    // False while no acceptable range (or break-point list) has been set;
    // such a taper answers the minimum and position 0 for everything.
    bool isValid() const { return m_valid; }

public slots:
    virtual float valueFromPercent(float percent) = 0;
    virtual float percentFromValue(float value) = 0;
    // The name is spelled so; QML and the tables call it by this name.
    virtual void setMinumumMaximum(float min, float max);

protected:
    float m_minimum = 0.0f;
    float m_maximum = 1.0f;
    bool m_valid = false;
};
