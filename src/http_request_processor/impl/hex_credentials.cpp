/*
 * Checks hex credentials in full before decoding them. An odd length or any character that is not
 * a hex digit returns false before *decoded is written. Empty input passes and decodes to an empty
 * array.
 */
#include "http_request_processor/impl/hex_credentials.h"

namespace http_request_processor_impl {

bool decodeHexCredentials(const QByteArray &hexEncoded, QByteArray *decoded)
{
    if (hexEncoded.size() % 2 != 0) {
        return false;
    }
    for (const char c : hexEncoded) {
        const bool isHexDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!isHexDigit) {
            return false;
        }
    }
    *decoded = QByteArray::fromHex(hexEncoded);
    return true;
}

} // namespace http_request_processor_impl
