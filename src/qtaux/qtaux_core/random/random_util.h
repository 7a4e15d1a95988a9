#pragma once

#include <QtCore/QByteArray>

// Random helpers; reentrant, callable from any thread.
class RandomUtil
{
public:
    RandomUtil() = delete;

    // count bytes from a cryptographically secure source (empty for count <= 0).
    // Safe for session ids, access tokens, keys and temporary passwords.
    static QByteArray randomBytes(int count);

    // True with the given probability, clamped to [0, 1]: 0 (or less) is never
    // true, 1 (or more) always. Not for secrets.
    static bool randomChance(double probability);
};
