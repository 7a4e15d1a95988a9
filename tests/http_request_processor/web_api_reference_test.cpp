// docs/web-api.md against the router: every route the dispatcher knows has a
// section there, every section names a route the dispatcher knows, and the
// event stream's section names every event type.

#include "http_request_processor/impl/json_request_route.h"
#include "http_request_processor/impl/websockets/json_event_type.h"
#include "web_server_kit/http_server_core/http_request_method.h"

#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace {

using http_request_processor_impl::JsonRequestRoute;

// A route section of the reference, as written in its heading.
struct DocumentedRoute
{
    QString heading;
    HttpRequestMethod method;
    QString path; // below "/api/v1/", placeholders filled in
};

QString readReference()
{
    QFile file(QStringLiteral(KESTRO_WEB_API_REFERENCE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << KESTRO_WEB_API_REFERENCE;
    return QString::fromUtf8(file.readAll());
}

// The sections "### `METHOD /api/v1/...`", with "{...}" placeholders turned
// into values a client would send: ids as digits, a file name as a name.
QList<DocumentedRoute> documentedRoutes(const QString &reference)
{
    static const QRegularExpression heading(QStringLiteral("^### `([A-Z]+) (/api/v1/\\S+)`\\s*$"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression idPlaceholder(QStringLiteral("\\{\\w+Id\\}"));
    QList<DocumentedRoute> routes;
    for (auto it = heading.globalMatch(reference); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        DocumentedRoute route;
        route.heading = match.captured(0).trimmed();
        EXPECT_TRUE(HttpRequestMethod::fromString(match.captured(1), &route.method)) << route.heading.toStdString();
        QString path = match.captured(2);
        path.replace(idPlaceholder, QStringLiteral("12"));
        path.replace(QStringLiteral("{fileName}"), QStringLiteral("report.pdf"));
        EXPECT_FALSE(path.contains(QLatin1Char('{'))) << "unknown placeholder in " << route.heading.toStdString();
        route.path = path.mid(JsonRequestRoute::kPathPrefix.size());
        routes.append(route);
    }
    return routes;
}

// Every route in the order the dispatcher tests them: login first.
QList<const JsonRequestRoute *> routerRoutes()
{
    QList<const JsonRequestRoute *> routes{&http_request_processor_impl::loginJsonRequestRoute()};
    for (const auto &entry : http_request_processor_impl::authenticatedJsonRequestRoutes()) {
        routes.append(entry.route);
    }
    return routes;
}

const JsonRequestRoute *firstMatchingRoute(const DocumentedRoute &documented)
{
    for (const JsonRequestRoute *route : routerRoutes()) {
        if (route->method() == documented.method && route->pathPattern().match(documented.path).hasMatch()) {
            return route;
        }
    }
    return nullptr;
}

QString describe(const JsonRequestRoute &route)
{
    return route.method().name() + QLatin1Char(' ') + route.pathPattern().pattern();
}

TEST(WebApiReferenceTest, EverySectionNamesARouteAndEveryRouteHasASection)
{
    const QList<DocumentedRoute> documented = documentedRoutes(readReference());
    ASSERT_FALSE(documented.isEmpty()) << "no route sections found";

    QSet<const JsonRequestRoute *> covered;
    QSet<QString> headings;
    for (const DocumentedRoute &route : documented) {
        EXPECT_FALSE(headings.contains(route.heading)) << "twice: " << route.heading.toStdString();
        headings.insert(route.heading);
        const JsonRequestRoute *match = firstMatchingRoute(route);
        EXPECT_NE(match, nullptr) << "the router knows no " << route.heading.toStdString();
        if (match) {
            covered.insert(match);
        }
    }
    for (const JsonRequestRoute *route : routerRoutes()) {
        EXPECT_TRUE(covered.contains(route)) << "not in docs/web-api.md: " << describe(*route).toStdString();
    }
}

TEST(WebApiReferenceTest, EventStreamSectionNamesTheStreamAndEveryEventType)
{
    const QString reference = readReference();
    const qsizetype streamSection = reference.indexOf(QStringLiteral("`GET /api/v1/events`"));
    ASSERT_GE(streamSection, 0) << "no section for the event stream";
    const QString section = reference.mid(streamSection);
    EXPECT_TRUE(section.contains(QStringLiteral("KestroUserSessionId")));
    // Every member of the type's table, also one added later.
    QList<http_request_processor_impl::JsonEventType> types;
#define KESTRO_COLLECT_JSON_EVENT_TYPE(number, member) \
    types.append(http_request_processor_impl::JsonEventType(qint32(number)));
    KESTRO_JSON_EVENT_TYPE_MEMBERS(KESTRO_COLLECT_JSON_EVENT_TYPE)
#undef KESTRO_COLLECT_JSON_EVENT_TYPE
    for (const http_request_processor_impl::JsonEventType type : types) {
        const QString name = type.name();
        EXPECT_TRUE(section.contains(QLatin1Char('`') + name + QLatin1Char('`'))) << name.toStdString();
    }
}

} // namespace
