#pragma once

#include "QZeroConf.h"

// A browser that reports nothing: the manager may start and stop it (a
// connection failure makes it build one), but no test reaches the real
// DNS-SD service through it; tests report services themselves.
class SilentBrowser : public QZeroConf
{
public:
    void startBrowser(const QString&, QAbstractSocket::NetworkLayerProtocol) override { running = true; }
    void stopBrowser() override { running = false; }
    bool browserExists() const override { return running; }
    bool running = false;
};
