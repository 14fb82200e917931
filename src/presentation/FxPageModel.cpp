/*
 * Turns the effect type held by one FX return into a paged list of rows for QML. A new source
 * model, FX index, page size, page or type id leads to rebuild(), which replaces all rows in one
 * model reset and then emits the change signals. When the model or index changes, watchType() has
 * to run first, because rebuild() reads the type through the parameter that watchType() looks up.
 * Rows and taps are raw pointers into the source model, so they are dropped when that model goes.
 */
#include "FxPageModel.h"

#include <QQmlEngine>

#include <cmath>

#include "FxParameterModel.h"
#include "LinearTaper.h"
#include "OrvEnums.h"
#include "Parameter.h"
#include "ParameterFormatter.h"

namespace {

// The formatter keeps no state: one serves every page.
ParameterFormatter& formatter()
{
    static ParameterFormatter instance;
    return instance;
}

// A position is an index into the array below, so reordering the entries changes both conversions
// and the name list together. Position 3, for example, stands for value 8.
struct SweepPosition
{
    int value;
    const char* name;
};

// The sweep filter's types in the order the control offers them; the names
// are the formatter's for these values.
const SweepPosition kSweepPositions[] = {
    { 1, QT_TRANSLATE_NOOP("FxPageModel", "HPF") },
    { 0, QT_TRANSLATE_NOOP("FxPageModel", "LPF") },
    { 2, QT_TRANSLATE_NOOP("FxPageModel", "PEQ") },
    { 8, QT_TRANSLATE_NOOP("FxPageModel", "Bandpass") },
    { 3, QT_TRANSLATE_NOOP("FxPageModel", "Shelf") },
};
constexpr int kSweepPositionCount = int(sizeof kSweepPositions / sizeof kSweepPositions[0]);
// The comparison is strict: 2.04 still matches value 2 and gives position 2, while 2.06 matches
// nothing and falls back to position 0.
constexpr double kSweepTolerance = 0.05;

constexpr float kDepthTravelStart = 0.1f;

// Parameters and tapers both travel as plain QObject pointers. A null one gives a variant that
// holds a null pointer, not an invalid variant.
QVariant objectVariant(QObject* object)
{
    return QVariant::fromValue(object);
}

} // namespace

FxPageModel::FxPageModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

FxPageModel::~FxPageModel() = default;

FxParameterModel* FxPageModel::fxModel() const
{
    return m_fxModel.data();
}

void FxPageModel::setFxModel(FxParameterModel* model)
{
    if (m_fxModel == model)
        return;
    // Without this, the later destruction of a model no longer shown would rebuild the list and
    // send the view back to its first page.
    QObject::disconnect(m_modelGone);
    m_fxModel = model;
    if (model)
        m_modelGone = connect(model, &QObject::destroyed, this, [this] {
            // QPointers are cleared before destroyed() is emitted, so m_fxModel already reads null
            // here. These calls therefore let go of the type parameter and empty the list before
            // the old model deletes its child parameters.
            watchType();
            rebuild(0);
            emit sourceChanged();
        });
    watchType();
    rebuild(0);
    emit sourceChanged();
}

void FxPageModel::setFxIndex(int index)
{
    if (m_fxIndex == index)
        return;
    // An index outside the model is stored as it is; typeParameter() then gives null, the type
    // reads as 0 and the list comes out empty.
    m_fxIndex = index;
    watchType();
    rebuild(0);
    emit sourceChanged();
}

void FxPageModel::setRowsPerPage(int rows)
{
    // qMax() takes references; the int() makes a temporary, so the in-class constant needs no
    // separate definition before C++17.
    rows = qMax(rows, int(minimumRowsPerPage));
    if (m_rowsPerPage == rows)
        return;
    m_rowsPerPage = rows;
    // The current page is kept if it still exists. With rows 1 to 11, going from 8 to 12 rows a
    // page leaves one page, and page 1 becomes page 0.
    rebuild(m_page);
    emit rowsPerPageChanged();
}

void FxPageModel::setPage(int page)
{
    page = qBound(0, page, qMax(0, m_pageCount - 1));
    if (m_page == page)
        return;
    rebuild(page);
}

Parameter* FxPageModel::typeParameter() const
{
    return m_typeParameter.data();
}

int FxPageModel::sweepTypePosition(double value)
{
    for (int i = 0; i < kSweepPositionCount; ++i) {
        if (std::fabs(value - kSweepPositions[i].value) < kSweepTolerance)
            return i;
    }
    return 0;
}

int FxPageModel::sweepTypeValue(int position)
{
    return kSweepPositions[qBound(0, position, kSweepPositionCount - 1)].value;
}

QStringList FxPageModel::sweepTypeNames()
{
    QStringList names;
    // The array holds source text marked for the FxPageModel context, the one tr() searches, so
    // translation happens at each call.
    for (const SweepPosition& p : kSweepPositions)
        names << tr(p.name);
    return names;
}

int FxPageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant FxPageModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case ParameterRole:
        return objectVariant(row.parameter);
    case RowRole:
        return row.row;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case ControlRole:
        return int(row.control);
    case TaperRole:
        return objectVariant(row.taper);
    case ButtonNamesRole:
        return row.buttonNames;
    case ButtonValuesRole:
        return row.buttonValues;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> FxPageModel::roleNames() const
{
    return {
        { ParameterRole, "parameter" },
        { RowRole, "row" },
        { NameRole, "name" },
        { ControlRole, "control" },
        { TaperRole, "taper" },
        { ButtonNamesRole, "buttonNames" },
        { ButtonValuesRole, "buttonValues" },
    };
}

void FxPageModel::watchType()
{
    // Disconnecting first keeps a return no longer shown from calling typeMoved(), and the same
    // parameter from being connected twice.
    QObject::disconnect(m_typeConnection);
    m_typeParameter = m_fxModel ? m_fxModel->typeParameter(m_fxIndex) : nullptr;
    if (m_typeParameter)
        m_typeConnection = connect(m_typeParameter.data(), &Parameter::valueChanged, this, &FxPageModel::typeMoved);
}

void FxPageModel::typeMoved()
{
    // A notification that leaves the type id as it was must not rebuild, or a user on the second
    // page would be thrown back to the first.
    if (currentType() == m_type)
        return;
    // Another effect starts on its first page.
    rebuild(0);
}

int FxPageModel::currentType() const
{
    return m_typeParameter ? m_typeParameter->getValue().toInt() : 0;
}

Taper* FxPageModel::linearTaper(float minimum, float maximum)
{
    // Tapers are cached by their exact range, so turning pages reuses them instead of adding a new
    // object at each rebuild.
    const QPair<float, float> key(minimum, maximum);
    Taper* taper = m_linearTapers.value(key);
    if (!taper) {
        taper = new LinearTaper(this, minimum, maximum);
        QQmlEngine::setObjectOwnership(taper, QQmlEngine::CppOwnership);
        m_linearTapers.insert(key, taper);
    }
    return taper;
}

void FxPageModel::rebuild(int page)
{
    const int pageBefore = m_page;
    m_page = page;
    beginResetModel();
    m_rows.clear();
    m_tap1 = m_tap2 = nullptr;
    m_tapLabel1.clear();
    m_tapLabel2.clear();
    m_pageCount = 0;
    m_type = currentType();

    FxParameterModel* fx = m_fxModel.data();
    ParameterFormatter& format = formatter();
    const int count = fx ? fx->numberOfFxParametersForType(m_type) : 0;
    if (fx && count > 1) {
        // The tap buttons take the last visible delay rows of the type.
        for (int n = 0; n < count; ++n) {
            // This scan covers the whole table, not just the page shown, so the tap buttons stay
            // the same when the page is turned.
            Parameter* p = fx->parameterAt(m_fxIndex, m_type, n);
            if (!p || format.isHiddenParameter(p))
                continue;
            if (format.isDelay1Parameter(p))
                m_tap1 = p;
            if (format.isDelay2Parameter(p))
                m_tap2 = p;
        }
        m_tapLabel1 = format.buttonNameForFxTapParameter(m_tap1);
        m_tapLabel2 = format.buttonNameForFxTapParameter(m_tap2);

        const int k = m_rowsPerPage;
        // With k = 8 and rows 1 to 11, row 9 exists, so there are two pages: rows 1 to 8, then 9
        // to min(16, 11) = 11. Hidden rows count here too; they leave their page shorter and no
        // later row moves up.
        m_pageCount = fx->parameterAt(m_fxIndex, m_type, k + 1) ? 2 : 1;
        m_page = qBound(0, m_page, m_pageCount - 1);
        const int first = 1 + m_page * k;
        const int last = qMin(k + m_page * k, count - 1);
        for (int n = first; n <= last; ++n) {
            Parameter* p = fx->parameterAt(m_fxIndex, m_type, n);
            if (!p || format.isHiddenParameter(p))
                continue;
            Row row{ p, n, format.nameForFxParameter(p), SliderControl, nullptr, {}, {} };
            // The first test that matches decides. The formatter's own taper goes before the depth
            // and waveform travels, and a row that matches nothing stays a slider with a null
            // taper.
            if (format.isSweepFilterTypeParameter(p)) {
                row.control = SweepTypeControl;
            } else if (!(row.buttonNames = format.buttonNamesForFxParameter(p)).isEmpty()) {
                row.control = ButtonsControl;
                row.buttonValues = format.buttonValuesForFxParameter(p);
            } else if (Taper* taper = format.taperForFxParameter(p)) {
                row.taper = taper;
            } else if (format.isDepthParameter(p)) {
                row.taper = linearTaper(kDepthTravelStart, p->getMax().toFloat());
            } else if (format.isWaveformParameter(p)) {
                row.taper = linearTaper(p->getMin().toFloat(), float(OrvEnums::FX_WAVEFORM_REVERSE_SAW));
            }
            m_rows.append(row);
        }
    } else {
        m_page = 0;
    }
    endResetModel();
    // The signals wait for the end of the reset, so their handlers read rows, taps and page count
    // that belong to the same type.
    emit rowsChanged();
    if (m_page != pageBefore)
        emit pageChanged();
}
