/*
 * Loads one limit's stored state when it is built, then stores and announces each later change
 * unless the owning AccessLimits is locked.
 */
#include "AccessLimit.h"

#include "AccessLimits.h"

#include <QSettings>

AccessLimit::AccessLimit(QObject *parent, QString name, QSettings *settings)
    : QObject(parent)
    , m_name(name)
    , m_settings(settings)
{
    // Loading sets the field directly, not through setEnabled(), so a passcode lock cannot block
    // it.
    if (m_settings && m_settings->value(m_name, false).toBool()) {
        m_enabled = true;
        m_settings->setValue(m_name, true);
        emit enabledChanged();
    }
}

void AccessLimit::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // The passcode locks the switches themselves.
    if (auto *owner = qobject_cast<AccessLimits *>(parent())) {
        if (owner->isLocked())
            return;
    }
    m_enabled = enabled;
    if (m_settings)
        m_settings->setValue(m_name, enabled);
    emit enabledChanged();
}
