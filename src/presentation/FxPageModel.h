#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

class FxParameterModel;
class Parameter;
class Taper;

// The rows the effects view shows for one FX return: the typed rows of the
// type the return holds, one page at a time, with what each row's control
// needs (its name, the kind of control, its taper, its two buttons), and the
// two delay rows the tap buttons feed. It follows the return's type id, so a
// type picked anywhere (the view, the mixer, a recalled snapshot) changes the
// rows at once and shows the new type's first page.
//
// Pages: with k rows per page, page p holds rows 1 + p k to k + p k, and a
// second page (never a third) exists when row k + 1 exists. Rows the
// formatter hides are left out of their page. k is at least 8, so the
// longest table (rows 1 to 15) always fits two pages.
//
// Controls: the sweep filters' type row is a five-position choice; a row the
// formatter gives button names is a pair of buttons; every other row is a
// slider, through the formatter's taper, except that a depth row's travel
// starts at 0.1 and a waveform row's ends at reverse saw.
//
// GUI thread only, like the parameters it hands out (owned by their model).
class FxPageModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(FxParameterModel* fxModel READ fxModel WRITE setFxModel NOTIFY sourceChanged)
    Q_PROPERTY(int fxIndex READ fxIndex WRITE setFxIndex NOTIFY sourceChanged)
    Q_PROPERTY(int rowsPerPage READ rowsPerPage WRITE setRowsPerPage NOTIFY rowsPerPageChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY rowsChanged)
    // The type the return holds (0 without a return).
    Q_PROPERTY(int fxType READ fxType NOTIFY rowsChanged)
    // The return's type id parameter, which a type choice writes.
    Q_PROPERTY(Parameter* typeParameter READ typeParameter NOTIFY sourceChanged)
    // The rows of the two tap buttons and their labels; a button shows only
    // with a label.
    Q_PROPERTY(Parameter* tapParameter1 READ tapParameter1 NOTIFY rowsChanged)
    Q_PROPERTY(QString tapLabel1 READ tapLabel1 NOTIFY rowsChanged)
    Q_PROPERTY(Parameter* tapParameter2 READ tapParameter2 NOTIFY rowsChanged)
    Q_PROPERTY(QString tapLabel2 READ tapLabel2 NOTIFY rowsChanged)

public:
    enum Role {
        ParameterRole = Qt::UserRole + 1,
        RowRole,           // the row number in the type's table
        NameRole,
        ControlRole,       // Control
        TaperRole,         // Taper*, or null for a linear slider
        ButtonNamesRole,   // the two buttons' labels
        ButtonValuesRole   // the values they write
    };
    enum Control { SliderControl, ButtonsControl, SweepTypeControl };
    Q_ENUM(Control)

    static constexpr int minimumRowsPerPage = 8;

    explicit FxPageModel(QObject* parent = nullptr);
    ~FxPageModel() override;

    FxParameterModel* fxModel() const;
    void setFxModel(FxParameterModel* model);
    int fxIndex() const { return m_fxIndex; }
    void setFxIndex(int index);
    int rowsPerPage() const { return m_rowsPerPage; }
    void setRowsPerPage(int rows);
    int page() const { return m_page; }
    void setPage(int page);

    int count() const { return m_rows.size(); }
    int pageCount() const { return m_pageCount; }
    int fxType() const { return m_type; }
    Parameter* typeParameter() const;
    Parameter* tapParameter1() const { return m_tap1; }
    QString tapLabel1() const { return m_tapLabel1; }
    Parameter* tapParameter2() const { return m_tap2; }
    QString tapLabel2() const { return m_tapLabel2; }

    // The sweep-filter type as five positions standing for the values 1, 0,
    // 2, 8 and 3: a value within 0.05 of one of these is its position, any
    // other value position 0; a position outside 0 to 4 is clamped.
    Q_INVOKABLE static int sweepTypePosition(double value);
    Q_INVOKABLE static int sweepTypeValue(int position);
    // The positions' names, as the formatter writes their values.
    Q_INVOKABLE static QStringList sweepTypeNames();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceChanged();
    void rowsPerPageChanged();
    void pageChanged();
    void rowsChanged();

private:
    struct Row {
        Parameter* parameter;
        int row;
        QString name;
        Control control;
        Taper* taper;
        QStringList buttonNames;
        QVariantList buttonValues;
    };

    void watchType();
    void typeMoved();
    // The rows of the given page (clamped to the pages there are).
    void rebuild(int page);
    int currentType() const;
    // A linear travel other than the row's own bounds; one per range.
    Taper* linearTaper(float minimum, float maximum);

    QPointer<FxParameterModel> m_fxModel;
    QPointer<Parameter> m_typeParameter;
    QMetaObject::Connection m_typeConnection;
    QMetaObject::Connection m_modelGone;
    int m_fxIndex = 0;
    int m_rowsPerPage = minimumRowsPerPage;
    int m_page = 0;
    int m_type = 0;
    int m_pageCount = 0;
    QVector<Row> m_rows;
    Parameter* m_tap1 = nullptr;
    Parameter* m_tap2 = nullptr;
    QString m_tapLabel1;
    QString m_tapLabel2;
    QHash<QPair<float, float>, Taper*> m_linearTapers;
};
