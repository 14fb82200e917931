// Run by tst_qmlwarninggate, never alone: a Qt Quick test program under the
// warning gate whose setup has nothing of its own (quick/tst_gate.qml).

#include "QuickTestMain.h"

class GateQuickSetup : public QObject
{
    Q_OBJECT
};

TESSARA_QUICK_TEST_MAIN(gate, GateQuickSetup)
#include "gate_quicktest.moc"
