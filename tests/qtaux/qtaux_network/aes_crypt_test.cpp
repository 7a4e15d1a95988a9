/*
 * Tests AesCrypt as AES-256 in counter mode. encrypt returns a fresh 16-byte IV followed by
 * ciphertext exactly as long as the plain text, and decrypt takes that same IV-plus-ciphertext
 * layout. The output is checked against standard vectors and against the openssl command line in
 * both directions. For a bad key size or too little input, the tests check for an empty result,
 * one critical line in the "default" category and an object that still works afterwards.
 */
#include "qtaux/qtaux_network/aes_crypt.h"

#include "log_capture.h"
#include "network_test_support.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Deterministic bytes: byte i is (i*31 + seed) mod 256. For seed 3 that gives 3, 34, 65, and
// different seeds give different texts.
QByteArray patternBytes(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) & 0xff);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing tool output fails the comparison
    // instead of aborting.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only critical lines count; warnings and debug lines are ignored.
bool hasCritical(const LogCapture &log)
{
    for (const LogCapture::Entry &entry : log.entries()) {
        if (entry.type == QtCriticalMsg)
            return true;
    }
    return false;
}

} // namespace

TEST(AesCrypt, GeneratesDistinct32ByteKeys)
{
    const QByteArray first = AesCrypt::generateKey();
    const QByteArray second = AesCrypt::generateKey();
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(second.size(), 32);
    EXPECT_NE(first, second);
}

TEST(AesCrypt, RoundTripsAndAddsOnlyTheIv)
{
    AesCrypt crypt;
    const QByteArray key = AesCrypt::generateKey();
    for (int size : {1, 15, 16, 17, 200, 4096 + 5}) {
        SCOPED_TRACE(size);
        const QByteArray plain = patternBytes(size, size);
        const QByteArray encrypted = crypt.encrypt(plain, key);
        // Counter mode needs no padding, so the only added bytes are the 16 of the IV.
        ASSERT_EQ(encrypted.size(), size + 16);
        // A short ciphertext equals its plain text by chance (one byte: 1 in
        // 256 runs); from a block on, that chance is nil.
        if (size >= 16) {
            EXPECT_NE(encrypted.mid(16), plain);
        }
        EXPECT_EQ(crypt.decrypt(encrypted, key), plain);
    }
}

TEST(AesCrypt, EveryEncryptionDrawsAFreshIv)
{
    AesCrypt crypt;
    const QByteArray key = AesCrypt::generateKey();
    const QByteArray plain = patternBytes(200, 7);
    const QByteArray first = crypt.encrypt(plain, key);
    const QByteArray second = crypt.encrypt(plain, key);
    // A new IV gives a new keystream, so the same key and plain text produce a different IV and
    // different ciphertext.
    EXPECT_NE(first.left(16), second.left(16));
    EXPECT_NE(first.mid(16), second.mid(16));
}

// NIST SP 800-38A, F.5.5/F.5.6 (CTR-AES256): the IV is the initial counter block.
TEST(AesCrypt, DecryptsTheStandardCounterModeVectors)
{
    // decrypt reads the first 16 bytes as the initial counter block, so putting iv in front of the
    // standard's ciphertext gives it the standard's input.
    const QByteArray key = QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const QByteArray iv = QByteArray::fromHex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
    const QByteArray plain = QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a"
                                                 "ae2d8a571e03ac9c9eb76fac45af8e51"
                                                 "30c81c46a35ce411e5fbc1191a0a52ef"
                                                 "f69f2445df4f9b17ad2b417be66c3710");
    const QByteArray cipher = QByteArray::fromHex("601ec313775789a5b7a7f504bbf3d228"
                                                  "f443e3ca4d62b59aca84e990cacaf5c5"
                                                  "2b0930daa23de94ce87017ba2d84988d"
                                                  "dfc9c58db67aada613c2dd08457941a6");
    AesCrypt crypt;
    EXPECT_EQ(crypt.decrypt(iv + cipher, key), plain);
    // A partial last block is cut, not padded.
    EXPECT_EQ(crypt.decrypt(iv + cipher.left(37), key), plain.left(37));
}

TEST(AesCrypt, InteroperatesWithOpensslBothWays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AesCrypt crypt;
    const QByteArray key = AesCrypt::generateKey();
    // Not a multiple of the block size, and long enough for the counter to
    // carry out of its low byte when the IV ends in 0xff.
    const QByteArray plain = patternBytes(300 * 16 + 7, 3);

    // Ours to theirs.
    const QByteArray encrypted = crypt.encrypt(plain, key);
    ASSERT_EQ(encrypted.size(), plain.size() + 16);
    // openssl gets the IV as hex through -iv, so the file holds only the bytes after our IV.
    ASSERT_TRUE(writeFile(dir.filePath("ours.bin"), encrypted.mid(16)));
    const ProcessResult decrypted = runTool(
        "openssl", {"enc", "-d", "-aes-256-ctr", "-K", QString::fromLatin1(key.toHex()), "-iv",
                    QString::fromLatin1(encrypted.left(16).toHex()), "-in", dir.filePath("ours.bin"), "-out",
                    dir.filePath("ours.plain")});
    ASSERT_TRUE(decrypted.finished);
    ASSERT_EQ(decrypted.exitCode, 0) << decrypted.output.toStdString();
    EXPECT_EQ(readFile(dir.filePath("ours.plain")), plain);

    // Theirs to ours, with a counter block that carries across 64 bits.
    const QByteArray iv = QByteArray::fromHex("0102030405060708ffffffffffffff00");
    // The IV's low 64 bits start 256 below wrapping. The plain text spans 301 blocks, so the low
    // half wraps to 0 and must carry into the high half.
    ASSERT_TRUE(writeFile(dir.filePath("theirs.plain"), plain));
    const ProcessResult encryptedByOpenssl = runTool(
        "openssl", {"enc", "-aes-256-ctr", "-K", QString::fromLatin1(key.toHex()), "-iv",
                    QString::fromLatin1(iv.toHex()), "-in", dir.filePath("theirs.plain"), "-out",
                    dir.filePath("theirs.bin")});
    ASSERT_TRUE(encryptedByOpenssl.finished);
    ASSERT_EQ(encryptedByOpenssl.exitCode, 0) << encryptedByOpenssl.output.toStdString();
    const QByteArray theirs = readFile(dir.filePath("theirs.bin"));
    // openssl's counter mode also adds no padding, so its output is as long as the plain text.
    ASSERT_EQ(theirs.size(), plain.size());
    EXPECT_EQ(crypt.decrypt(iv + theirs, key), plain);
}

TEST(AesCrypt, AnIvAloneDecryptsToNothingWithoutError)
{
    LogCapture log;
    AesCrypt crypt;
    // Exactly 16 bytes is an IV with no ciphertext, which is accepted and gives an empty result.
    // Fifteen bytes is refused below.
    const QByteArray result = crypt.decrypt(QByteArray(16, 'x'), AesCrypt::generateKey());
    EXPECT_TRUE(result.isEmpty());
    EXPECT_FALSE(hasCritical(log)) << log.messages().join('\n').toStdString();
}

TEST(AesCrypt, RejectsBadInputWithItsMessageAndStaysUsable)
{
    const QByteArray key = AesCrypt::generateKey();
    struct Case
    {
        const char *name;
        bool encrypt;
        QByteArray data;
        QByteArray key;
        const char *message;
    };
    // Every case yields an empty result and one message. Decrypt refuses fewer than 16 bytes, and
    // encrypt refuses empty input.
    const Case cases[] = {
        {"short key", true, "data", key.left(31), "Invalid crypt key size."},
        {"long key", false, QByteArray(40, 'd'), key + "x", "Invalid crypt key size."},
        {"empty key", true, "data", QByteArray(), "Invalid crypt key size."},
        // The key is checked before the data.
        {"bad key and no data", true, QByteArray(), key.left(31), "Invalid crypt key size."},
        {"nothing to encrypt", true, QByteArray(), key, "Insufficient input data"},
        {"nothing to decrypt", false, QByteArray(), key, "Insufficient input data"},
        {"shorter than an IV", false, QByteArray(15, 'd'), key, "Insufficient input data"},
    };

    AesCrypt crypt;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const QByteArray result = c.encrypt ? crypt.encrypt(c.data, c.key) : crypt.decrypt(c.data, c.key);
        EXPECT_TRUE(result.isEmpty());
        ASSERT_EQ(log.entries().size(), 1) << log.messages().join('\n').toStdString();
        EXPECT_EQ(log.entries().first().type, QtCriticalMsg);
        // "default" is the category of a plain qCritical written without a logging category.
        EXPECT_EQ(log.entries().first().category, "default");
        EXPECT_EQ(log.entries().first().message, c.message);

        const QByteArray plain = patternBytes(50, 1);
        // A round trip after each refusal shows the failure leaves no state behind in the object.
        EXPECT_EQ(crypt.decrypt(crypt.encrypt(plain, key), key), plain);
    }
}

TEST(AesCrypt, AWrongKeyGivesOtherBytesWithoutError)
{
    LogCapture log;
    AesCrypt crypt;
    const QByteArray plain = patternBytes(200, 9);
    const QByteArray encrypted = crypt.encrypt(plain, AesCrypt::generateKey());
    // Counter mode has no integrity check: a wrong key gives bytes of the right length that
    // differ, and logs nothing critical.
    const QByteArray decrypted = crypt.decrypt(encrypted, AesCrypt::generateKey());
    EXPECT_EQ(decrypted.size(), plain.size());
    EXPECT_NE(decrypted, plain);
    EXPECT_FALSE(hasCritical(log));
}

TEST(AesCrypt, PaddingDoesNotChangeCounterModeOutput)
{
    const QByteArray key = AesCrypt::generateKey();
    const QByteArray plain = patternBytes(33, 5);
    AesCrypt unpadded;
    AesCrypt padded;
    ASSERT_TRUE(unpadded.setPaddingEnabled(false));
    ASSERT_TRUE(padded.setPaddingEnabled(true));

    const QByteArray fromUnpadded = unpadded.encrypt(plain, key);
    const QByteArray fromPadded = padded.encrypt(plain, key);
    // Either padding setting adds only the IV, so the setting has no effect on counter-mode output
    // length.
    ASSERT_EQ(fromUnpadded.size(), plain.size() + 16);
    ASSERT_EQ(fromPadded.size(), plain.size() + 16);
    // Same IV and key give the same ciphertext either way.
    EXPECT_EQ(unpadded.decrypt(fromPadded, key), plain);
    EXPECT_EQ(padded.decrypt(fromUnpadded, key), plain);
    // Decryption gives the same result whichever padding setting the decrypting object has.
    EXPECT_EQ(padded.decrypt(fromPadded, key), unpadded.decrypt(fromPadded, key));
}
