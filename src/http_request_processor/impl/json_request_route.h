#pragma once

#include "web_server_kit/http_server_core/http_request_method.h"

#include <QtCore/QList>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>

#include <functional>

class HttpRequest;

namespace http_request_processor_impl {

class JsonRequestHandler;

// One route of the web API: a method and a pattern for the path below
// "/api/v1/" (the patterns anchor themselves).
class JsonRequestRoute
{
public:
    JsonRequestRoute(HttpRequestMethod method, const QString &pathPattern);

    HttpRequestMethod method() const { return m_method; }
    const QRegularExpression &pathPattern() const { return m_pathPattern; }

    // The method is the route's, the path starts with "/api/v1/" (as sent,
    // case-sensitive, not decoded) and its rest matches the pattern.
    bool matches(const HttpRequest &request) const;

    static const QString kPathPrefix;

private:
    HttpRequestMethod m_method;
    QRegularExpression m_pathPattern;
};

// A route, the handler class it creates, the largest body it accepts and
// whether it parses the body as JSON (which is then bounded in shape too).
struct JsonRequestRouteEntry
{
    const JsonRequestRoute *route;
    std::function<JsonRequestHandler *()> createHandler;
    qint64 maxBodySize;
    bool parsesJsonBody = false;
};

// The login route, which needs no authentication.
const JsonRequestRoute &loginJsonRequestRoute();
JsonRequestHandler *createLoginJsonRequestHandler();

// Every route that needs authentication, in the order they are tested.
const QList<JsonRequestRouteEntry> &authenticatedJsonRequestRoutes();
// The first of them that matches the request, or null.
const JsonRequestRouteEntry *findAuthenticatedJsonRequestRoute(const HttpRequest &request);

} // namespace http_request_processor_impl
