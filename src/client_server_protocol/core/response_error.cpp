/*
 * Converts a response's outcome to and from the byte form that one ByteArray argument carries, and
 * gives its debug text. Success takes no bytes, and a failure is an ArgList of its code and text.
 * Reading falls back to NoError rather than failing the message.
 */
#include "client_server_protocol/core/response_error.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

ResponseError::ResponseError(const QString &errorText)
    : m_errorCode(ResponseErrorCode::CommonError)
    , m_errorText(errorText)
{
}

ResponseError::ResponseError(ResponseErrorCode errorCode, const QString &errorText)
    : m_errorCode(errorCode)
    , m_errorText(errorText)
{
}

QByteArray ResponseError::toByteArray() const
{
    // NoError writes zero bytes whatever its text, so a successful response carries no error
    // payload.
    if (m_errorCode == ResponseErrorCode::NoError)
        return QByteArray();
    ArgList args;
    args.appendInt8(m_errorCode.toInt());
    args.appendString(m_errorText);
    return args.toByteArray();
}

ResponseError ResponseError::fromByteArray(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return ResponseError();
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args)) {
        qCritical() << "Invalid serializedResponseError";
        return ResponseError();
    }
    ArgReader reader(args);
    // Both reads run before the one error check: the reader keeps its error, so a single check
    // covers a missing or mistyped code or text.
    const qint8 code = reader.readInt8();
    const QString text = reader.readString();
    if (reader.hasError()) {
        qCritical() << "Wrong args; it=" << reader.toString();
        return ResponseError();
    }
    return ResponseError(ResponseErrorCode::fromInt(code), text);
}

QString ResponseError::toString() const
{
    DebugStringBuilder builder(QStringLiteral("ResponseError"));
    builder.add(QStringLiteral("m_errorCode.name()"), m_errorCode.name());
    builder.add(QStringLiteral("m_errorText"), m_errorText);
    return builder.toString();
}

} // namespace client_server_protocol
