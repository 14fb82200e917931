/*
 * Derives a 32-byte key from a passcode by chaining HMAC-SHA256. A new digest takes a fresh salt
 * and an iteration count; checking a passcode later means deriving again with that same salt and
 * count, then handing both results to equalDigests. Nothing is kept between calls, so the caller
 * has to store salt and count beside the digest.
 */
#include "PasscodeDigest.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace PasscodeDigest {

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                        int keyLength)
{
    if (iterations < 1 || keyLength < 1)
        return QByteArray();

    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray key;
    key.reserve(keyLength);
    // Each pass adds one 32-byte block, numbered from 1 as PBKDF2 requires: a keyLength of 40
    // takes two passes, and the 64 bytes are cut to 40.
    for (quint32 block = 1; key.size() < keyLength; ++block) {
        QByteArray blockIndex(4, '\0');
        blockIndex[0] = char((block >> 24) & 0xff);
        blockIndex[1] = char((block >> 16) & 0xff);
        blockIndex[2] = char((block >> 8) & 0xff);
        blockIndex[3] = char(block & 0xff);

        mac.reset();
        mac.addData(salt);
        mac.addData(blockIndex);
        QByteArray u = mac.result();
        QByteArray t = u;
        // Starts at 1 because the salted result above is already the first iteration.
        for (int i = 1; i < iterations; ++i) {
            // Drops the message but keeps the key.
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int j = 0; j < t.size(); ++j)
                t[j] = char(t.at(j) ^ u.at(j));
        }
        key.append(t);
    }
    key.truncate(keyLength);
    return key;
}

QByteArray newSalt()
{
    QByteArray salt(saltBytes, '\0');
    QRandomGenerator *random = QRandomGenerator::system();
    for (int i = 0; i < salt.size(); ++i)
        salt[i] = char(random->bounded(256));
    return salt;
}

QByteArray digest(const QString &passcode, const QByteArray &salt, int iterations)
{
    return pbkdf2Sha256(passcode.toUtf8(), salt, iterations, keyBytes);
}

bool equalDigests(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace PasscodeDigest
