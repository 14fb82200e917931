// The program's own start-up, as main() runs it, in a private home, ending at
// the first frame of its window.

#include "FirstFrameProbe.h"
#include "TessaraApplication.h"
#include "TestHome.h"

#include <QQmlApplicationEngine>

int main(int argc, char* argv[])
{
    TestHome home;
    TessaraApplication::prepare(argc, argv);
    TessaraApplication application(argc, argv);
    application.start();
    const QList<QObject*> roots = application.engine()->rootObjects();
    FirstFrameProbe::watch(roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first()));
    const int result = application.exec();
    application.shutdown();
    return result;
}
