// AES-256-CTR over 200-byte datagrams, the size of an encrypted audio frame,
// beside the bare OpenSSL calls the class is built from.
#include "qtaux/qtaux_network/aes_crypt.h"

#include <QtCore/QByteArray>

#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

// Each datagram is 200 bytes. The bare baseline's output buffer adds 32 bytes of room to this.
constexpr int DatagramSize = 200;

// Fills a deterministic pattern, so every run encrypts the same bytes. For example, i = 40 gives
// 280, which wraps to 24 when cast to char.
QByteArray datagram()
{
    QByteArray bytes(DatagramSize, Qt::Uninitialized);
    for (int i = 0; i < DatagramSize; ++i)
        bytes[i] = char(i * 7);
    return bytes;
}

void AesCryptEncrypt(benchmark::State &state)
{
    AesCrypt crypt;
    // If the class refuses to switch padding off, the benchmark is reported as an error instead of
    // being timed.
    if (!crypt.setPaddingEnabled(false)) {
        state.SkipWithError("cannot switch padding off");
        return;
    }
    // The key is generated once, outside the timed loop, so key generation is not part of the
    // measured cost.
    const QByteArray key = AesCrypt::generateKey();
    const QByteArray plain = datagram();
    for (auto _ : state) {
        QByteArray encrypted = crypt.encrypt(plain, key);
        benchmark::DoNotOptimize(encrypted.data());
    }
    // Items count datagrams. Bytes are iterations times 200, so 1,000,000 iterations report
    // 200,000,000 bytes.
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * DatagramSize);
}
BENCHMARK(AesCryptEncrypt);

void AesCryptDecrypt(benchmark::State &state)
{
    AesCrypt crypt;
    if (!crypt.setPaddingEnabled(false)) {
        state.SkipWithError("cannot switch padding off");
        return;
    }
    const QByteArray key = AesCrypt::generateKey();
    // The ciphertext is made once before the loop, so only decryption is timed.
    const QByteArray encrypted = crypt.encrypt(datagram(), key);
    for (auto _ : state) {
        QByteArray plain = crypt.decrypt(encrypted, key);
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * DatagramSize);
}
BENCHMARK(AesCryptDecrypt);

// Baseline: the same cipher work on a reused context into a fixed buffer,
// without the random IV and without allocation.
void BareEvpCtr(benchmark::State &state)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    // The cipher is chosen once here. Each iteration then passes nullptr for it and sets only the
    // key and IV, reusing the context.
    EVP_CipherInit_ex(ctx, EVP_aes_256_ctr(), nullptr, nullptr, nullptr, 1);
    unsigned char key[32] = {1};
    unsigned char iv[16] = {2};
    const QByteArray plain = datagram();
    // CTR output is as long as its input, so the extra 32 bytes are only a margin for the final
    // call.
    unsigned char out[DatagramSize + 32];
    for (auto _ : state) {
        int length = 0;
        int finalLength = 0;
        // Resetting the IV every iteration restarts the counter, so each pass encrypts from the
        // same starting state.
        EVP_CipherInit_ex(ctx, nullptr, nullptr, key, iv, 1);
        EVP_CipherUpdate(ctx, out, &length, reinterpret_cast<const unsigned char *>(plain.constData()), DatagramSize);
        EVP_CipherFinal_ex(ctx, out + length, &finalLength);
        benchmark::DoNotOptimize(out);
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * DatagramSize);
}
BENCHMARK(BareEvpCtr);

// Baseline: drawing one 16-byte IV.
void RandomIv(benchmark::State &state)
{
    unsigned char iv[16];
    for (auto _ : state) {
        // The return value is not checked; only the cost of the draw is measured.
        RAND_bytes(iv, sizeof iv);
        benchmark::DoNotOptimize(iv);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RandomIv);

} // namespace

BENCHMARK_MAIN();
