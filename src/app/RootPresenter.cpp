#include "RootPresenter.h"

RootPresenter* RootPresenter::singleton()
{
    static RootPresenter* const instance = new RootPresenter;
    return instance;
}

RootPresenter::RootPresenter(QObject* parent)
    : QObject(parent)
{
}
