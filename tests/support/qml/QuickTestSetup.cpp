/*
 * Creates the test home once the application exists, and publishes the defaults and offline mixers
 * to each engine.
 */
#include "QuickTestSetup.h"

#include "QuickTestDefaults.h"
#include "TestHome.h"

#ifndef TESSARA_SCREENSHOT_DIR
#define TESSARA_SCREENSHOT_DIR "screenshots"
#endif

QuickTestSetup::QuickTestSetup() = default;

// Defined here because unique_ptr needs the complete TestHome to delete it.
QuickTestSetup::~QuickTestSetup() = default;

void QuickTestSetup::applicationAvailable()
{
    m_home.reset(new TestHome);
}

void QuickTestSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    QuickTestDefaults::publish(engine, TESSARA_SCREENSHOT_DIR);
    QuickTestDefaults::publishOfflineMixers(engine);
}
