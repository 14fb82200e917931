/*
 * Passes the parent to QObject and adds no state or behaviour.
 */
#include "ControllerViewPresenter.h"

ControllerViewPresenter::ControllerViewPresenter(QObject* parent)
    : QObject(parent)
{
}
