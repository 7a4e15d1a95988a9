/*
 * Holds the web API's route table and finds the handler for a request. Each route is a
 * function-local static built on first call. The authenticated list keeps pointers to these
 * statics together with a handler factory and a body limit, and findAuthenticatedJsonRequestRoute
 * tests them in list order, so the first match wins. Login stands apart with its own route and
 * factory.
 */
#include "http_request_processor/impl/json_request_route.h"

#include "http_request_processor/impl/handlers/delete_text_message_json_request_handler.h"
#include "http_request_processor/impl/handlers/get_attachment_json_request_handler.h"
#include "http_request_processor/impl/handlers/get_comments_json_request_handler.h"
#include "http_request_processor/impl/handlers/get_rooms_json_request_handler.h"
#include "http_request_processor/impl/handlers/get_server_health_json_request_handler.h"
#include "http_request_processor/impl/handlers/get_status_json_request_handler.h"
#include "http_request_processor/impl/handlers/get_text_messages_json_request_handler.h"
#include "http_request_processor/impl/handlers/get_user_thumbnail_request_handler.h"
#include "http_request_processor/impl/handlers/get_users_json_request_handler.h"
#include "http_request_processor/impl/handlers/post_comment_json_request_handler.h"
#include "http_request_processor/impl/handlers/post_login_json_request_handler.h"
#include "http_request_processor/impl/handlers/post_logout_json_request_handler.h"
#include "http_request_processor/impl/handlers/post_text_message_json_request_handler.h"
#include "http_request_processor/impl/handlers/read_text_message_json_request_handler.h"
#include "http_request_processor/impl/handlers/share_files_json_request_handler.h"
#include "http_request_processor/impl/web_api_body_limits.h"
#include "web_server_kit/http_server_core/http_request.h"

namespace http_request_processor_impl {

// Eight characters; matches strips exactly these before applying a pattern.
const QString JsonRequestRoute::kPathPrefix = QStringLiteral("/api/v1/");

JsonRequestRoute::JsonRequestRoute(HttpRequestMethod method, const QString &pathPattern)
    : m_method(method)
    , m_pathPattern(pathPattern)
{
}

bool JsonRequestRoute::matches(const HttpRequest &request) const
{
    // A wrong method or prefix returns before the regular expression is run.
    if (!(request.method() == m_method) || !request.path().startsWith(kPathPrefix)) {
        return false;
    }
    // E.g. GET /api/v1/rooms/12/messages leaves rooms/12/messages, which ^rooms/\d+/messages$
    // matches; rooms/x/messages does not, because \d+ needs digits.
    return m_pathPattern.match(request.path().mid(kPathPrefix.size())).hasMatch();
}

const JsonRequestRoute &loginJsonRequestRoute()
{
    // Only POST on exactly login matches; login/ or login/x fail against the anchored pattern.
    static const JsonRequestRoute route(HttpRequestMethod::Post, QStringLiteral("^login$"));
    return route;
}

JsonRequestHandler *createLoginJsonRequestHandler()
{
    // The caller gets a new handler each time, as it does from the table's factories below.
    return new PostLoginJsonRequestHandler;
}

namespace {

const JsonRequestRoute &getServerHealthJsonRequestRoute()
{
    // A static local is built once, on first call, and stays alive for the rest of the program, so
    // the address the route table stores stays valid.
    static const JsonRequestRoute route(HttpRequestMethod::Get, QStringLiteral("^server-health$"));
    return route;
}

const JsonRequestRoute &getRoomsJsonRequestRoute()
{
    static const JsonRequestRoute route(HttpRequestMethod::Get, QStringLiteral("^rooms$"));
    return route;
}

const JsonRequestRoute &getUsersJsonRequestRoute()
{
    static const JsonRequestRoute route(HttpRequestMethod::Get, QStringLiteral("^users$"));
    return route;
}

const JsonRequestRoute &postTextMessageJsonRequestRoute()
{
    // Same path as the text-messages route below; only the method tells the two apart, as with the
    // two comments routes.
    static const JsonRequestRoute route(HttpRequestMethod::Post, QStringLiteral("^rooms/\\d+/messages$"));
    return route;
}

const JsonRequestRoute &getTextMessagesJsonRequestRoute()
{
    static const JsonRequestRoute route(HttpRequestMethod::Get, QStringLiteral("^rooms/\\d+/messages$"));
    return route;
}

const JsonRequestRoute &deleteTextMessageJsonRequestRoute()
{
    // DELETE on messages/<id>; GET or POST on that exact path matches no route, so the search
    // returns null.
    static const JsonRequestRoute route(HttpRequestMethod::Delete, QStringLiteral("^messages/\\d+$"));
    return route;
}

const JsonRequestRoute &readTextMessageJsonRequestRoute()
{
    static const JsonRequestRoute route(HttpRequestMethod::Post, QStringLiteral("^messages/\\d+/read$"));
    return route;
}

const JsonRequestRoute &getCommentsJsonRequestRoute()
{
    static const JsonRequestRoute route(HttpRequestMethod::Get, QStringLiteral("^messages/\\d+/comments$"));
    return route;
}

const JsonRequestRoute &postCommentJsonRequestRoute()
{
    static const JsonRequestRoute route(HttpRequestMethod::Post, QStringLiteral("^messages/\\d+/comments$"));
    return route;
}

const JsonRequestRoute &postLogoutJsonRequestRoute()
{
    static const JsonRequestRoute route(HttpRequestMethod::Post, QStringLiteral("^logout$"));
    return route;
}

const JsonRequestRoute &getStatusJsonRequestRoute()
{
    static const JsonRequestRoute route(HttpRequestMethod::Get, QStringLiteral("^status$"));
    return route;
}

const JsonRequestRoute &postShareFilesJsonRequestRoute()
{
    static const JsonRequestRoute route(HttpRequestMethod::Post, QStringLiteral("^share-files$"));
    return route;
}

const JsonRequestRoute &getAttachmentJsonRequestRoute()
{
    // The id may be followed by one more segment without slashes: attachments/7 and
    // attachments/7/report.pdf match, attachments/7/a/b does not.
    static const JsonRequestRoute route(HttpRequestMethod::Get, QStringLiteral("^attachments/\\d+(?:/[^/]+)?$"));
    return route;
}

// The dot before "jpg" is left unescaped: any one character stands for it.
const JsonRequestRoute &getUserThumbnailRequestRoute()
{
    static const JsonRequestRoute route(HttpRequestMethod::Get, QStringLiteral("^users/\\d+/thumbnail.jpg$"));
    return route;
}

} // namespace

const QList<JsonRequestRouteEntry> &authenticatedJsonRequestRoutes()
{
    using namespace web_api_body_limits;
    // Built once; true in the fourth field marks the two routes that parse their JSON body, and
    // every other route keeps the default false.
    static const QList<JsonRequestRouteEntry> routes{
        {&getServerHealthJsonRequestRoute(), [] { return new GetServerHealthJsonRequestHandler; }, kNoBody},
        {&getRoomsJsonRequestRoute(), [] { return new GetRoomsJsonRequestHandler; }, kNoBody},
        {&getUsersJsonRequestRoute(), [] { return new GetUsersJsonRequestHandler; }, kNoBody},
        {&postTextMessageJsonRequestRoute(), [] { return new PostTextMessageJsonRequestHandler; }, kJsonText, true},
        {&getTextMessagesJsonRequestRoute(), [] { return new GetTextMessagesJsonRequestHandler; }, kNoBody},
        {&deleteTextMessageJsonRequestRoute(), [] { return new DeleteTextMessageJsonRequestHandler; }, kNoBody},
        {&readTextMessageJsonRequestRoute(), [] { return new ReadTextMessageJsonRequestHandler; }, kNoBody},
        {&postShareFilesJsonRequestRoute(), [] { return new ShareFilesJsonRequestHandler; }, kShareFiles},
        {&postLogoutJsonRequestRoute(), [] { return new PostLogoutJsonRequestHandler; }, kNoBody},
        {&getStatusJsonRequestRoute(), [] { return new GetStatusJsonRequestHandler; }, kNoBody},
        {&getAttachmentJsonRequestRoute(), [] { return new GetAttachmentJsonRequestHandler; }, kNoBody},
        {&getUserThumbnailRequestRoute(), [] { return new GetUserThumbnailRequestHandler; }, kNoBody},
        {&getCommentsJsonRequestRoute(), [] { return new GetCommentsJsonRequestHandler; }, kNoBody},
        {&postCommentJsonRequestRoute(), [] { return new PostCommentJsonRequestHandler; }, kJsonText, true},
    };
    return routes;
}

const JsonRequestRouteEntry *findAuthenticatedJsonRequestRoute(const HttpRequest &request)
{
    // A linear scan in list order; the returned pointer points into the static list and stays
    // valid.
    for (const JsonRequestRouteEntry &entry : authenticatedJsonRequestRoutes()) {
        if (entry.route->matches(request)) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace http_request_processor_impl
