#include "MeterPresenterManager.h"

#include "Device.h"
#include "MeterPresenter.h"
#include "Device.h"

#include <QQmlEngine>

MeterPresenterManager* MeterPresenterManager::singleton()
{
    static MeterPresenterManager* const instance = new MeterPresenterManager;
    return instance;
}

MeterPresenterManager::MeterPresenterManager(QObject* parent)
    : QObject(parent)
{
}

void MeterPresenterManager::clearMeterPresenters()
{
    qDeleteAll(m_presenters);
    m_presenters.clear();
}

MeterPresenter* MeterPresenterManager::presenterForParameter(MeterParameter* parameter)
{
    MeterPresenter*& presenter = m_presenters[parameter];
    if (!presenter) {
        presenter = new MeterPresenter(this, parameter);
        // Handed to the meter views, but deleted only here.
        QQmlEngine::setObjectOwnership(presenter, QQmlEngine::CppOwnership);
    }
    return presenter;
}

void MeterPresenterManager::resetMeterPresenters()
{
    const Device* current = m_currentDevice.data();
    if (current && current->isOnline())
        return;
    for (MeterPresenter* presenter : qAsConst(m_presenters)) {
        if (presenter)
            presenter->reset();
    }
}
