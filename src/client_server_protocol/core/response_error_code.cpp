/*
 * Maps raw numbers to the four outcome codes and codes to their names, logging any value outside
 * the enumeration.
 */
#include "client_server_protocol/core/response_error_code.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

ResponseErrorCode ResponseErrorCode::fromInt(int value)
{
    // A number no case names, such as 256 or -1, falls through, so the static_cast only ever sees
    // 0 to 3.
    switch (value) {
    case NoError:
    case CommonError:
    case ClientError:
    case ServerError:
        return ResponseErrorCode(static_cast<qint8>(value));
    }
    qCritical() << "Unexpected value:" << value;
    return CommonError;
}

QString ResponseErrorCode::name() const
{
    switch (m_value) {
    case NoError:
        return QStringLiteral("NoError");
    case CommonError:
        return QStringLiteral("CommonError");
    case ClientError:
        return QStringLiteral("ClientError");
    case ServerError:
        return QStringLiteral("ServerError");
    }
    // Reached for a raw value no case names, such as one from the unchecked constructor.
    qCritical() << "Unexpected m_value:" << int(toInt());
    return QString::number(toInt());
}

} // namespace client_server_protocol
