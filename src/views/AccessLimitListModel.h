#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

class AccessLimit;
class AccessLimits;
class OrvDevice;

// The access limits the limits view offers for one mixer, in the order the
// view shows them: the limits of the buses the mixer has (main output, its
// auxes, FX, its subgroups and VCAs, matrices where it has them), then the
// areas, leaving out those the mixer cannot use (the pre-amps and the
// oscillator on mixers with four subgroups or fewer, the controllers and
// the recorder where it has none). The phone layout offers fewer areas.
//
// The list follows the mixer and the layout; the limits themselves are the
// process's AccessLimits, which the view toggles directly. GUI thread only.
class AccessLimitListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(OrvDevice* device READ device WRITE setDevice NOTIFY deviceChanged)
    Q_PROPERTY(bool phoneLayout READ phoneLayout WRITE setPhoneLayout NOTIFY phoneLayoutChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { LimitRole = Qt::UserRole + 1, NameRole, SectionRole };

    explicit AccessLimitListModel(QObject* parent = nullptr);

    OrvDevice* device() const;
    void setDevice(OrvDevice* device);
    bool phoneLayout() const { return m_phoneLayout; }
    void setPhoneLayout(bool phone);
    int count() const { return m_limits.size(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE AccessLimit* limitAt(int row) const { return m_limits.value(row); }
    // The names of the offered limits, in order.
    Q_INVOKABLE QStringList names() const;

    // The limits offered for a mixer (none without one).
    static QList<AccessLimit*> offeredLimits(const AccessLimits* limits, const OrvDevice* device, bool phoneLayout);
    // "Buses" for the limits of a master bus, "Areas" for the others.
    static QString sectionOf(const AccessLimits* limits, const AccessLimit* limit);

signals:
    void deviceChanged();
    void phoneLayoutChanged();
    void countChanged();

private:
    void rebuild();

    QPointer<OrvDevice> m_device;
    bool m_phoneLayout = false;
    QList<AccessLimit*> m_limits;
};
