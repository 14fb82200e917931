// The reference: a minimal Qt Quick application that loads the QML modules
// the main window uses and shows an empty window.

#include "FirstFrameProbe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

static const char kDocument[] = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15

Window {
    title: "Minimal"
    width: 1024
    height: 768
    visible: true
}
)";

int main(int argc, char* argv[])
{
    FirstFrameProbe::mark("begin");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication application(argc, argv);
    FirstFrameProbe::mark("application");
    QQmlApplicationEngine engine;
    engine.loadData(QByteArray(kDocument));
    FirstFrameProbe::mark("start");
    const QList<QObject*> roots = engine.rootObjects();
    FirstFrameProbe::watch(roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first()));
    return application.exec();
}
