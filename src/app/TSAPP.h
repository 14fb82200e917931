#pragma once

class QGuiApplication;
class QQmlApplicationEngine;

// Publishes the build flags of this build to QML.
class TSAPP
{
public:
    // _debugEnabled, _debugColors and _profileEnabled, all false.
    static void setMoreContextProperties(QQmlApplicationEngine& engine, QGuiApplication& application);

    TSAPP() = delete;
};
