#pragma once

#include <QByteArray>
#include <QString>

// Salted PBKDF2-HMAC-SHA256 digests of the access-limit passcode, so that the
// passcode itself is never kept. Built on QtCore alone.
namespace PasscodeDigest {

// Iterations used for new digests; stored with each digest so that it can
// change without invalidating stored ones.
constexpr int defaultIterations = 100000;
// The counts a stored digest may carry. Each check runs on the GUI thread,
// so a damaged count far above these would freeze the window; one far
// below was never written by this program.
constexpr int minIterations = 1000;
constexpr int maxIterations = 10 * defaultIterations;
constexpr int saltBytes = 16;
constexpr int keyBytes = 32;

// PBKDF2 with HMAC-SHA256 (RFC 8018); empty for iterations < 1 or keyLength < 1.
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                        int keyLength);

// saltBytes from the system's secure random source.
QByteArray newSalt();

// The digest of a passcode (its UTF-8 bytes) with the given salt.
QByteArray digest(const QString &passcode, const QByteArray &salt, int iterations);

// Compares in time independent of where the two first differ.
bool equalDigests(const QByteArray &a, const QByteArray &b);

} // namespace PasscodeDigest
