#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include "OrvTypes.h"
#include "ParameterEnums.h"
#include "PresetValues.h"

class OrvDevice;
class Parameter;
class QTimer;

// Typed views of a mixer's effects processors. Each FX return holds one type
// id and 30 generic words whose meaning depends on the type; this model keeps,
// for every FX return and every type, one typed Parameter per row of that
// type's table (FxTypeTable.def), with its own format, range and default.
// Row n (from 1) mirrors generic word n of its FX return:
//   - any change of a typed row is written into its generic word, which the
//     connection then sends;
//   - a generic word changed by anyone else is copied, locally, into the row
//     of the type the FX return holds at that moment;
//   - the end of a sync reloads the current types' rows from the generic words;
//   - a type picked in the interface pushes that type's rows 200 ms later;
//     each FX return has one pending push, restarted by every pick, so only
//     the type picked last reaches the generic words.
// All writes carry SETTER_FX_SYNC, which is how each direction recognises and
// ignores the echo of the other.
//
// It is also the effects row source of the channels' preset value maps,
// which sit below this layer; the first model built installs the lookup.
//
// Typed parameters have target -1 (they are never sent themselves), the
// 0-based FX return as channel instance, the type id as effect kind and the
// effect parameter code as parameter kind.
class FxParameterModel : public QObject, public PresetValues::FxRows
{
    Q_OBJECT

public:
    // Created as a child of the mixer object, after its parameter and channel
    // models, whose FX returns and generic words it reads.
    explicit FxParameterModel(OrvDevice *device);
    ~FxParameterModel() override;

    // Has the interface's writes of a type id push the new type's rows.
    void listenToTypeChanges();

    // A value re-read through its 32-bit word: float bits, two's complement,
    // unsigned, 0/1; a string has no word and gives 0xFFFFFFFF (read as
    // unsigned whatever the target format).
    static QVariant convertValue(TOLVAN_format from, TOLVAN_format to, const QVariant &value);

    int fxRowCount(int fxType) override { return numberOfFxParametersForType(fxType); }
    Parameter *fxRow(int fxIndex, int fxType, int row) override { return parameterAt(fxIndex, fxType, row); }

    // The FX returns this model was built for.
    int numberOfFxReturns() const { return m_parameters.size(); }
    // The type id parameter of an FX return (0-based); null outside the model.
    Parameter *typeParameter(int fx) const;

    // Type pushes picked but not yet made: 0 once every picked type is in
    // the generic words.
    int pendingTypePushes() const;

    // The typed accessors: prefix_word(instance) is parameterAt(instance,
    // type, row) of that row; null for an FX return outside the model.
#define FX_ROW(t, p, n, w, code, fmt, mn, mx, def) Q_INVOKABLE Parameter *p##_##w(int instance);
#include "FxTypeTable.def"
#undef FX_ROW

public slots:
    // Rows of the type, placeholder row 0 included; 0 outside 0..25.
    int numberOfFxParametersForType(int fxType);
    // Null when any index is outside the model.
    Parameter *parameterAt(int fxIndex, int type, int instance);
    // The types a user can choose: 2 to 25.
    int numberOfFxTypes();
    QString nameForFxType(int type);
    // Six hex digits, no "#".
    QString colorForFxType(int type);

    // Wired by the model itself; each takes the changed Parameter from the
    // sender and does nothing without one.
    void genericParameterDidChange(ParameterEnums::SPECIAL_SETTER setter);
    void fxParameterDidChange();
    void typeParameterDidChange();
    void deviceSyncingChanged();

private:
    // Writes the rows of type t into the generic words of FX return fx.
    void pushTypeToGeneric(int fx, int t);

    OrvDevice *m_device;
    // [FX return][type][row]
    QVector<QVector<QVector<Parameter *>>> m_parameters;
    // Per FX return: the single-shot timer of its pending push and the type
    // that push will write.
    QVector<QTimer *> m_pushTimers;
    QVector<int> m_pushTypes;
};
