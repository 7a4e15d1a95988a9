/*
 * The constructor picks an OpenSSL digest context when the algorithm maps to one, and a
 * QCryptographicHash otherwise. addData and result then go through whichever was chosen. Right
 * after construction exactly one of the two is set; a failed OpenSSL update can later clear the
 * context as well.
 */
#include "qtaux/qtaux_core/file_hash_calculator/impl/digest_accumulator.h"

#include <openssl/evp.h>

namespace qtaux_core_file_hash_calculator_impl {

namespace {

// Only these six algorithms get an OpenSSL digest. Every other enumerator, for example the SHA-3
// variants, gives null and so takes the fallback.
const EVP_MD *digestAccumulatorOpenSslDigest(QCryptographicHash::Algorithm algorithm)
{
    switch (algorithm) {
    case QCryptographicHash::Md5:
        return EVP_md5();
    case QCryptographicHash::Sha1:
        return EVP_sha1();
    case QCryptographicHash::Sha224:
        return EVP_sha224();
    case QCryptographicHash::Sha256:
        return EVP_sha256();
    case QCryptographicHash::Sha384:
        return EVP_sha384();
    case QCryptographicHash::Sha512:
        return EVP_sha512();
    default:
        return nullptr;
    }
}

} // namespace

void DigestAccumulator::ContextDeleter::operator()(evp_md_ctx_st *context) const
{
    EVP_MD_CTX_free(context);
}

DigestAccumulator::DigestAccumulator(QCryptographicHash::Algorithm algorithm)
{
    if (const EVP_MD *digest = digestAccumulatorOpenSslDigest(algorithm)) {
        m_context.reset(EVP_MD_CTX_new());
        // A failed allocation or init drops the context and falls through to the fallback, so the
        // algorithm still gets a working hash.
        if (m_context && EVP_DigestInit_ex(m_context.get(), digest, nullptr) == 1)
            return;
        m_context.reset();
    }
    m_fallback = std::make_unique<QCryptographicHash>(algorithm);
}

DigestAccumulator::~DigestAccumulator() = default;

void DigestAccumulator::addData(QByteArrayView data)
{
    if (m_fallback) {
        m_fallback->addData(data);
        return;
    }
    // Empty views are skipped without calling OpenSSL. Once the context has been reset, every
    // later call is ignored.
    if (m_context && !data.isEmpty() && EVP_DigestUpdate(m_context.get(), data.data(), size_t(data.size())) != 1)
        m_context.reset(); // not expected for these digests; the result is then empty
}

QByteArray DigestAccumulator::result() const
{
    if (m_fallback)
        return m_fallback->result();
    // Finish a copy, so that the running state stays open for more data.
    if (!m_context)
        return QByteArray();
    // Each call allocates one extra context. Running out of memory here, or a failed copy or
    // final, yields an empty array, just like a context that is already gone.
    std::unique_ptr<evp_md_ctx_st, ContextDeleter> copy(EVP_MD_CTX_new());
    // EVP_MAX_MD_SIZE fits the largest digest; length receives the real size, for example 32 bytes
    // for SHA-256.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!copy || EVP_MD_CTX_copy_ex(copy.get(), m_context.get()) != 1
        || EVP_DigestFinal_ex(copy.get(), digest, &length) != 1)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}

} // namespace qtaux_core_file_hash_calculator_impl
