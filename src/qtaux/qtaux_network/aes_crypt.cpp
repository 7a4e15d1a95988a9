/*
 * Thin front for the cipher implementation. encrypt passes direction 1 and decrypt passes 0. On
 * failure cipherData leaves out untouched, so the caller gets the empty array built here.
 */
#include "qtaux/qtaux_network/aes_crypt.h"

#include "qtaux/qtaux_network/impl/aes_crypt_impl.h"

AesCrypt::AesCrypt()
    : m_impl(new qtaux_network_impl::AesCryptImpl())
{
}

AesCrypt::~AesCrypt()
{
    delete m_impl;
}

QByteArray AesCrypt::encrypt(const QByteArray &data, const QByteArray &key)
{
    QByteArray out;
    m_impl->cipherData(data, key, &out, 1);
    return out;
}

QByteArray AesCrypt::decrypt(const QByteArray &data, const QByteArray &key)
{
    QByteArray out;
    m_impl->cipherData(data, key, &out, 0);
    return out;
}

QByteArray AesCrypt::generateKey()
{
    return qtaux_network_impl::AesCryptImpl::generateKey();
}

bool AesCrypt::setPaddingEnabled(bool enabled)
{
    return m_impl->setPaddingEnabled(enabled);
}
