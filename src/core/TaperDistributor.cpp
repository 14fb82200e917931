/*
 * Turns a constant table of taper definitions into Taper objects on demand. A request enters
 * through taper(), which checks the id, looks in m_tapers and calls build() when the slot is still
 * null; build() reads the row of that id and creates the class its kind selects. The slots are
 * filled without a lock, so requests belong on one thread.
 */
#include "TaperDistributor.h"

#include "LinearTaper.h"
#include "LogarithmicTaper.h"
#include "PiecewiseLinearTaper.h"

#include <QQmlEngine>
#include <QtGlobal>

namespace {

enum class Kind { Linear, Logarithmic, Piecewise };

constexpr int MaxBreakPoints = 6;

struct TaperDefinition
{
    Kind kind;
    float minimum;
    float maximum;
    // How many entries of breakPoints are real: a row that sets 2 leaves the other four at (0, 0).
    int breakPointCount;
    PiecewiseLinearSegment breakPoints[MaxBreakPoints];
};

// One row per named taper, in TaperId order. Break points follow the implicit
// start point (0, minimum); fractions are rounded to the nearest float.
const TaperDefinition kDefinitions[TaperDistributor::TaperCount] = {
    { Kind::Linear, 0.0f, 20.0f, 0, {} },
    { Kind::Linear, 0.0f, 40.0f, 0, {} },
    { Kind::Linear, 0.0f, 60.0f, 0, {} },
    { Kind::Linear, 0.0f, 300.0f, 0, {} },
    { Kind::Linear, 0.0f, 115.85f, 0, {} },
    { Kind::Linear, -15.0f, 15.0f, 0, {} },
    { Kind::Linear, -60.0f, 0.0f, 0, {} },
    { Kind::Linear, -80.0f, 0.0f, 0, {} },
    { Kind::Linear, -40.0f, 20.0f, 0, {} },
    { Kind::Piecewise, -120.0f, 10.0f, 4,
      { { 9.0f / 152.0f, -60.0f }, { 26.5f / 152.0f, -40.0f }, { 80.0f / 152.0f, -10.0f }, { 1.0f, 10.0f } } },
    { Kind::Piecewise, -60.0f, 0.0f, 2, { { 79.0f / 103.0f, -15.0f }, { 1.0f, 0.0f } } },
    { Kind::Piecewise, -60.0f, 0.0f, 2, { { 0.72978103f, -15.0f }, { 1.0f, 0.0f } } },
    { Kind::Logarithmic, 20.0f, 20000.0f, 0, {} },
    { Kind::Linear, -15.0f, 15.0f, 0, {} },
    { Kind::Linear, 0.5f, 16.0f, 0, {} },
    { Kind::Logarithmic, 20.0f, 700.0f, 0, {} },
    { Kind::Piecewise, 1.0f, 101.0f, 6,
      { { 1.0f / 6.0f, 1.5f }, { 1.0f / 3.0f, 2.0f }, { 1.0f / 2.0f, 3.0f },
        { 2.0f / 3.0f, 5.0f }, { 5.0f / 6.0f, 10.0f }, { 1.0f, 101.0f } } },
    { Kind::Piecewise, 0.1f, 300.0f, 6,
      { { 1.0f / 6.0f, 10.0f }, { 1.0f / 3.0f, 25.0f }, { 1.0f / 2.0f, 50.0f },
        { 2.0f / 3.0f, 100.0f }, { 5.0f / 6.0f, 200.0f }, { 1.0f, 300.0f } } },
    { Kind::Piecewise, 50.0f, 3000.0f, 6,
      { { 1.0f / 6.0f, 100.0f }, { 1.0f / 3.0f, 250.0f }, { 1.0f / 2.0f, 500.0f },
        { 2.0f / 3.0f, 1000.0f }, { 5.0f / 6.0f, 2000.0f }, { 1.0f, 3000.0f } } },
    { Kind::Piecewise, 0.0f, 5000.0f, 4,
      { { 1.0f / 3.0f, 200.0f }, { 1.0f / 2.0f, 500.0f }, { 2.0f / 3.0f, 1000.0f }, { 1.0f, 5000.0f } } },
    { Kind::Piecewise, 0.0f, 5000.0f, 2, { { 1.0f / 2.0f, 500.0f }, { 1.0f, 5000.0f } } },
    { Kind::Piecewise, -120.0f, 0.0f, 2, { { 1.0f / 2.0f, -10.0f }, { 1.0f, 0.0f } } },
};

} // namespace

TaperDistributor *TaperDistributor::singleton()
{
    // Built on the first call and destroyed with the other statics at exit.
    static TaperDistributor instance;
    return &instance;
}

TaperDistributor::TaperDistributor(QObject *parent)
    : QObject(parent)
{
}

Taper *TaperDistributor::taper(TaperId id)
{
    // An unscoped enum can carry a number cast from elsewhere; TaperCount itself is refused too,
    // as it has no row.
    if (id < 0 || id >= TaperCount)
        return nullptr;
    if (!m_tapers[id])
        m_tapers[id] = build(id);
    return m_tapers[id];
}

Taper *TaperDistributor::build(TaperId id)
{
    // The id is the row index. A new id needs its row at the same place, since rows missing at the
    // end would be zero-filled and read as Linear from 0 to 0.
    const TaperDefinition &def = kDefinitions[id];
    Taper *result = nullptr;
    switch (def.kind) {
    case Kind::Linear:
        result = new LinearTaper(this, def.minimum, def.maximum);
        break;
    case Kind::Logarithmic:
        result = new LogarithmicTaper(this, def.minimum, def.maximum);
        break;
    case Kind::Piecewise: {
        QList<PiecewiseLinearSegment> points;
        // Copies just the counted points: a trailing (0, 0) would end the list at position 0, and
        // PiecewiseLinearTaper would refuse it.
        for (int i = 0; i < def.breakPointCount; ++i)
            points.append(def.breakPoints[i]);
        result = new PiecewiseLinearTaper(this, def.minimum, def.maximum, points);
        break;
    }
    }
    // Handed to QML from slots; the distributor keeps them for the process.
    QQmlEngine::setObjectOwnership(result, QQmlEngine::CppOwnership);
    return result;
}
