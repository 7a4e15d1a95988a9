#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QCryptographicHash>

#include <memory>

struct evp_md_ctx_st;

namespace qtaux_core_file_hash_calculator_impl {

// A running digest with the results of QCryptographicHash. The SHA-1, SHA-2
// and MD5 families go through OpenSSL, whose code for them is several times
// faster than Qt's own; any other algorithm falls back to QCryptographicHash.
// One thread at a time.
class DigestAccumulator
{
public:
    explicit DigestAccumulator(QCryptographicHash::Algorithm algorithm);
    ~DigestAccumulator();
    DigestAccumulator(const DigestAccumulator &) = delete;
    DigestAccumulator &operator=(const DigestAccumulator &) = delete;

    void addData(QByteArrayView data);
    // The digest of everything added so far; adding more afterwards goes on
    // from there, as with QCryptographicHash. Empty if OpenSSL failed midway.
    QByteArray result() const;

private:
    struct ContextDeleter
    {
        void operator()(evp_md_ctx_st *context) const;
    };

    // Null after a failed update (not expected for these digests).
    std::unique_ptr<evp_md_ctx_st, ContextDeleter> m_context;
    // Set only when OpenSSL does not offer the algorithm.
    std::unique_ptr<QCryptographicHash> m_fallback;
};

} // namespace qtaux_core_file_hash_calculator_impl
