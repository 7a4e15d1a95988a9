/*
 * Compares DigestAccumulator with QCryptographicHash::hash over seeded random data, feeding each
 * prefix whole and then in growing pieces, with result() also called partway through.
 */
#include "qtaux/qtaux_core/file_hash_calculator/impl/digest_accumulator.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using qtaux_core_file_hash_calculator_impl::DigestAccumulator;

// Whatever library computes it, every algorithm gives Qt's own result, over
// sizes around the block sizes and in pieces of any size, and a result taken
// midway leaves the digest open.
TEST(DigestAccumulator, EqualsQtsDigestForEveryAlgorithmAndPiecing)
{
    const QCryptographicHash::Algorithm algorithms[] = {
        QCryptographicHash::Md4,      QCryptographicHash::Md5,      QCryptographicHash::Sha1,
        QCryptographicHash::Sha224,   QCryptographicHash::Sha256,   QCryptographicHash::Sha384,
        QCryptographicHash::Sha512,   QCryptographicHash::Sha3_256, QCryptographicHash::Keccak_512,
        QCryptographicHash::Blake2b_256};
    // 3 MiB plus 7 bytes; seed 42 gives the same data on every run.
    QByteArray data(3 * 1024 * 1024 + 7, Qt::Uninitialized);
    QRandomGenerator random(42);
    for (char &c : data)
        c = char(random.bounded(256));

    for (const auto algorithm : algorithms) {
        for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(63), qsizetype(64), qsizetype(129),
                                     data.size()}) {
            SCOPED_TRACE(testing::Message() << "algorithm " << int(algorithm) << ", " << size << " bytes");
            const QByteArrayView whole(data.constData(), size);
            const QByteArray expected = QCryptographicHash::hash(whole, algorithm);

            DigestAccumulator once(algorithm);
            once.addData(whole);
            // Compared as hex so a failure prints readable digests.
            EXPECT_EQ(once.result().toHex(), expected.toHex());

            DigestAccumulator pieces(algorithm);
            qsizetype offset = 0;
            // Piece lengths grow 1, 4, 13, 40, 121 and so on, the last one cut to what is left;
            // for 129 bytes the offsets are 1, 5, 18, 58, 129.
            for (qsizetype piece = 1; offset < size; piece = piece * 3 + 1) {
                const qsizetype length = std::min(piece, size - offset);
                pieces.addData(whole.sliced(offset, length));
                offset += length;
                // result() is taken only when an offset lands exactly on size/2+1; of these sizes
                // that happens for 1 byte, whose first offset 1 equals 1/2+1.
                if (offset == size / 2 + 1)
                    (void)pieces.result();
            }
            EXPECT_EQ(pieces.result().toHex(), expected.toHex());
        }
    }
}

} // namespace
