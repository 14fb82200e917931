/*
 * Takes the program through one pass from scaling to exit code.
 */
#include "TessaraApplication.h"

int main(int argc, char* argv[])
{
    TessaraApplication::prepare(argc, argv);
    TessaraApplication application(argc, argv);
    // An early return still shuts down, through the destructor.
    if (!application.start())
        return 0;
    const int result = application.exec();
    application.shutdown();
    return result;
}
