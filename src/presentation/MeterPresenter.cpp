#include "MeterPresenter.h"

MeterPresenter::MeterPresenter(QObject* parent)
    : QObject(parent)
{
}
