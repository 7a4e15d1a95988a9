#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "client_server_protocol/core/response_error_code.h"

namespace client_server_protocol {

// The outcome that every response carries: a code and a human-readable reason.
//
// Byte form (one ByteArray argument of a response): NoError is zero bytes,
// whatever the text; any other code is the ArgList of Int8 code and String text.
class ResponseError
{
public:
    // NoError with an empty text.
    ResponseError() = default;
    // CommonError with the text: how request handlers refuse.
    explicit ResponseError(const QString &errorText);
    ResponseError(ResponseErrorCode errorCode, const QString &errorText);

    ResponseErrorCode errorCode() const { return m_errorCode; }
    const QString &errorText() const { return m_errorText; }

    QByteArray toByteArray() const;
    // Never fails the surrounding response: empty bytes are NoError silently;
    // bytes that are no ArgList log "Invalid serializedResponseError", a list
    // without an Int8 then a String logs "Wrong args; it=" with the reader's
    // text (both critical) and both give NoError with an empty text. A code
    // outside the enumeration becomes CommonError (see ResponseErrorCode::fromInt).
    // Elements after the second are ignored.
    static ResponseError fromByteArray(const QByteArray &bytes);

    QString toString() const;

    friend bool operator==(const ResponseError &a, const ResponseError &b) = default;

private:
    ResponseErrorCode m_errorCode;
    QString m_errorText;
};

} // namespace client_server_protocol
