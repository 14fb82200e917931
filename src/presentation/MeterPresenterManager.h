#pragma once

#include <QHash>
#include <QObject>

class MeterParameter;
class MeterPresenter;

// The one owner of the meter presenters (QML _meterpresentermanager): one
// presenter per meter parameter, made on the first request. The mixer list
// empties the table whenever another mixer becomes current, and has every
// current mixer's online changes reset the presenters.
class MeterPresenterManager : public QObject
{
    Q_OBJECT

public:
    static MeterPresenterManager* singleton();

    explicit MeterPresenterManager(QObject* parent = nullptr);

    // Deletes every presenter at once and empties the table.
    void clearMeterPresenters();
    int presenterCount() const { return m_presenters.size(); }

public slots:
    // The presenter of that meter, made and kept on the first request; a null
    // parameter has one presenter of its own.
    MeterPresenter* presenterForParameter(MeterParameter* parameter);
    // Silences every presenter unless the current mixer is online: the meters
    // drop at once instead of decaying from the last readings.
    void resetMeterPresenters();

private:
    QHash<MeterParameter*, MeterPresenter*> m_presenters;
};
