#pragma once

// The program's own window, started as the program starts it.

#include "TessaraApplication.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSize>
#include <QTest>

#include <cstdio>

// The window of the started application once it is exposed and its main
// frame has loaded; size, when given, is set before it shows. Null, said on
// stderr, when it did not show within timeoutMs.
inline QQuickWindow* shownProgramWindow(TessaraApplication& application, int timeoutMs, QSize size = QSize())
{
    const QList<QObject*> roots = application.engine()->rootObjects();
    auto* window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!window) {
        std::fprintf(stderr, "no window\n");
        return nullptr;
    }
    if (size.isValid())
        window->resize(size);
    if (!QTest::qWaitForWindowExposed(window)
        || !QTest::qWaitFor([window] { return window->property("mainLoaded").toBool(); }, timeoutMs)) {
        std::fprintf(stderr, "the window did not show\n");
        return nullptr;
    }
    return window;
}
