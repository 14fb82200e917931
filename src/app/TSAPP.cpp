/*
 * Puts three constant flags in the engine's root context, which the documents it loads inherit.
 */
#include "TSAPP.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>

void TSAPP::setMoreContextProperties(QQmlApplicationEngine& engine, QGuiApplication& application)
{
    Q_UNUSED(application)
    QQmlContext* context = engine.rootContext();
    // Set these before loading QML, or bindings naming them raise a ReferenceError.
    context->setContextProperty(QStringLiteral("_debugEnabled"), false);
    context->setContextProperty(QStringLiteral("_debugColors"), false);
    context->setContextProperty(QStringLiteral("_profileEnabled"), false);
}
