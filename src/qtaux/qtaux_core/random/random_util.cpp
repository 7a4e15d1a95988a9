#include "qtaux/qtaux_core/random/random_util.h"

#include <QtCore/QDebug>
#include <QtCore/QRandomGenerator>

#include <openssl/rand.h>

#include <cmath>

QByteArray RandomUtil::randomBytes(int count)
{
    if (count <= 0)
        return QByteArray();
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1) {
        // Not expected on a working system; the kernel's generator behind
        // QRandomGenerator::system() is just as good for secrets.
        qCritical() << "RAND_bytes failed; using the system random generator";
        QRandomGenerator *generator = QRandomGenerator::system();
        for (int i = 0; i < count; ++i)
            bytes[i] = static_cast<char>(generator->generate() & 0xFF);
    }
    return bytes;
}

bool RandomUtil::randomChance(double probability)
{
    // The top 53 bits of one 64-bit draw give an exact double in [0, 1).
    const double r = static_cast<double>(QRandomGenerator::global()->generate64() >> 11) * 0x1.0p-53;
    if (std::isnan(probability) || probability < 0)
        probability = 0;
    else if (probability > 1)
        probability = 1;
    return probability > r;
}
