#pragma once

#include <QtTest>

// The keys and values a first run writes to the settings file, as rows of a
// (key, value) test table. Shared by the settings test and the start-up test
// so both check the same expectation.
inline void addFirstRunDefaultRows()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("defaultOutputEqView") << "settings/defaultOutputEqView" << "0";
    QTest::newRow("rtaFollow") << "settings/rtaFollow" << "1";
    QTest::newRow("rtaPeakHold") << "settings/rtaPeakHold" << "0";
    QTest::newRow("meterPeakHold") << "settings/meterPeakHold" << "0";
    QTest::newRow("meterClipHold") << "settings/meterClipHold" << "1";
    QTest::newRow("talkbackMode") << "settings/talkbackMode" << "0";
    QTest::newRow("confirmSnapshotRecall") << "settings/confirmSnapshotRecall" << "1";
    QTest::newRow("confirmPresetRecall") << "settings/confirmPresetRecall" << "1";
    QTest::newRow("retailMode") << "settings/retailMode" << "0";
    QTest::newRow("uiScale") << "settings/uiScale" << "0";
    QTest::newRow("useTabletAppStyle") << "settings/useTabletAppStyle" << "1";
    QTest::newRow("wiredSampleRate") << "recording/wiredSampleRate" << "48000";
    QTest::newRow("wiredBitDepth") << "recording/wiredBitDepth" << "24";
    QTest::newRow("currentSlot") << "controller/currentSlot" << "-1";
    QTest::newRow("followMode") << "controller/followMode" << "0";
    QTest::newRow("followChannel") << "controller/followChannel" << "1";
    QTest::newRow("followMix") << "controller/followMix" << "1";
    QTest::newRow("followView") << "controller/followView" << "1";
    QTest::newRow("position") << "controller/position" << "0";
}
