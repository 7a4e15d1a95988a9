#pragma once

#include "web_server_kit/http_server_core/http_headers.h"
#include "web_server_kit/http_server_core/http_multipart_form_part.h"
#include "web_server_kit/http_server_core/http_request_method.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace http_server_core_impl {

// One request while it is being read; a fresh record starts every request.
struct HttpRequestData
{
    HttpRequestMethod method;
    QString requestTarget;
    QString version;
    HttpHeaders headers;
    QByteArray body;
    QString multipartFormBoundary;
    QList<HttpMultipartFormPart> multipartFormParts;
};

} // namespace http_server_core_impl
