// The program's own start-up, as main() runs it, in a private home, ending at
// the first frame of its window once its frame has loaded behind the splash.
// The screen measurement (a temporary application object) is marked apart,
// so its cost shows on its own.
//
// The home is the driver's (TESSARA_BENCH_HOME set: HOME and the XDG folders
// already point into it, so a series of runs starts the program again in the
// same home, as a restart does), or a fresh one of its own.

#include "FirstFrameProbe.h"
#include "TessaraApplication.h"
#include "TestHome.h"

#include <QQmlApplicationEngine>
#include <QStandardPaths>

#include <memory>

int main(int argc, char* argv[])
{
    std::unique_ptr<TestHome> home;
    if (qEnvironmentVariableIsEmpty("TESSARA_BENCH_HOME"))
        home.reset(new TestHome);
    QStandardPaths::setTestModeEnabled(true);
    FirstFrameProbe::mark("begin");
    TessaraApplication::prepare(argc, argv);
    FirstFrameProbe::mark("screen");
    TessaraApplication application(argc, argv);
    FirstFrameProbe::mark("application");
    application.start();
    FirstFrameProbe::mark("start");
    const QList<QObject*> roots = application.engine()->rootObjects();
    FirstFrameProbe::watch(roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first()));
    const int result = application.exec();
    application.shutdown();
    return result;
}
