// main() of a Qt Quick test program whose documents need only the program's
// types and stateless context objects (QuickTestDefaults); the documents
// build their fakes themselves.

#include "QuickTestMain.h"
#include "QuickTestSetup.h"

TESSARA_QUICK_TEST_MAIN(quicktest, QuickTestSetup)
