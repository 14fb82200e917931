/*
 * Makes the one shared presenter on first use and keeps it.
 */
#include "ChannelPresenter.h"

ChannelPresenter* ChannelPresenter::singleton()
{
    static ChannelPresenter* const instance = new ChannelPresenter;
    return instance;
}

ChannelPresenter::ChannelPresenter(QObject* parent)
    : QObject(parent)
{
}
