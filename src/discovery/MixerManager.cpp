#include "MixerManager.h"

#include "OrvTypes.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

MixerManager* MixerManager::singleton()
{
    static QMutex lock;
    static MixerManager* instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance) {
        registerOrvMetaTypes();
        instance = new MixerManager;
        if (QCoreApplication::instance() && instance->thread() != QCoreApplication::instance()->thread())
            instance->moveToThread(QCoreApplication::instance()->thread());
    }
    return instance;
}

MixerManager::MixerManager(QObject* parent)
    : QObject(parent)
{
}

void MixerManager::addConnectedMixerFromOffline(TolvanEnums::CORVANE_model model, bool fromNotify)
{
    Q_UNUSED(model)
    Q_UNUSED(fromNotify)
}
