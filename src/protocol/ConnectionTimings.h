#pragma once

// The waits of the connections and of finding mixers, in milliseconds: the
// spacing and bounds of busy polls, the delays before reopening, and the
// back-off of mixers added by address. Read where they are used, so a change
// holds from the next wait on. Tests shorten them; the program never changes
// them. Communications thread (tests set them before they start one).
struct ConnectionTimings {
    int busyRecheckMs = 250;             // between asks of a busy poll or a show-information recheck
    int fileBusyLimitMs = 60000;         // file information or a posted chunk busy: given up after
    int processFilesBusyLimitMs = 600000; // PROCESS FILES busy: given up after
    int watchdogMs = 4000;               // opening a socket or hearing from the device again
    int tryLaterReconnectMs = 5000;      // the device refused a CONNECT for now
    int reconnectDelayPercent = 100;     // the wait before a reopen, of the delay asked for
    int addressRetryFirstMs = 1000;      // a mixer added by address: first retry, doubling
    int addressRetryMaxMs = 30000;       // ... up to this
    int browserRestartMs = 1000;         // DNS-SD browsing again after a lost mixer
    int closeSendingMs = 5000;           // the user's disconnect: what is still to be sent, given up after (a reply's wait)
    int quitReplyWaitMs = 1000;          // the quit: each answer to the user's last changes, given up after

    static ConnectionTimings& current();
};
