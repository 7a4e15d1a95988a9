#pragma once

#include "client_server_protocol/core/response.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

// The outcome of a request answered in one call: the response, or null with
// an error text. Registered with the meta-type system as "RequestResult".
struct RequestResult
{
    QSharedPointer<client_server_protocol::Response> m_response;
    QString m_errorText;
};

Q_DECLARE_METATYPE(RequestResult)
