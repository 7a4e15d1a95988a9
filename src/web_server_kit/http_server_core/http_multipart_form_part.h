#pragma once

#include "web_server_kit/http_server_core/http_header.h"
#include "web_server_kit/http_server_core/http_headers.h"

#include <QtCore/QIODevice>
#include <QtCore/QList>
#include <QtCore/QSharedPointer>

// One part of a multipart/form-data body: its headers, the parameters of its
// Content-Disposition (name, filename) and its content, an open temporary file
// positioned at its start that is deleted with its last holder.
class HttpMultipartFormPart
{
public:
    HttpHeaders headers;
    QList<HttpHeader> contentDispositionParameters;
    QSharedPointer<QIODevice> content;

    // The content device is set, open and not empty.
    bool hasContent() const;
};
