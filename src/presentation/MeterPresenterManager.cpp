#include "MeterPresenterManager.h"

MeterPresenterManager* MeterPresenterManager::singleton()
{
    static MeterPresenterManager* const instance = new MeterPresenterManager;
    return instance;
}

MeterPresenterManager::MeterPresenterManager(QObject* parent)
    : QObject(parent)
{
}
