/*
 * Maps a decoded request to a newly allocated handler by switching on its type id over one of the
 * two handler lists. It then gives the handler its user, server, connection and session through
 * init() before returning it.
 */
#include "network_message_processor/impl/request_handler_factories.h"

#include "client_server_protocol/core/network_message_type.h"
#include "client_server_protocol/core/request.h"
#include "network_message_processor/impl/request_handler_table.h"
#include "network_message_processor/impl/request_handler_table_classes.h"

namespace network_message_processor_impl {

namespace {

// The type id alone selects the class, so the request is of that type's class.
RequestHandler *newRequestHandlerFromTable(const client_server_protocol::Request &request, bool isPreLogin)
{
// Each row becomes one case label that constructs the handler from the request.
#define NETWORK_MESSAGE_PROCESSOR_HANDLER_CASE(Name, Declaration, Rule) \
    case client_server_protocol::NetworkMessageType::Name:              \
        return new Name##Handler(request);
    // Before login only the pre-login rows are searched. A post-login type such as
    // SetUserNameRequest therefore yields null here, not a handler.
    if (isPreLogin) {
        switch (request.type().value()) {
            NETWORK_MESSAGE_PROCESSOR_PRE_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_HANDLER_CASE)
        default:
            return nullptr;
        }
    }
    switch (request.type().value()) {
        NETWORK_MESSAGE_PROCESSOR_POST_LOGIN_HANDLERS(NETWORK_MESSAGE_PROCESSOR_HANDLER_CASE)
    default:
        return nullptr;
    }
#undef NETWORK_MESSAGE_PROCESSOR_HANDLER_CASE
}

} // namespace

RequestHandler *createPreLoginRequestHandler(const client_server_protocol::Request &request, KestroServer *server,
                                             const QByteArray &connectionId)
{
    RequestHandler *handler = newRequestHandlerFromTable(request, true);
    if (handler) {
        // A user id of -1 and an empty session id are what a pre-login handler receives in place
        // of a session.
        handler->init(-1, server, connectionId, QByteArray());
    }
    return handler;
}

RequestHandler *createPostLoginRequestHandler(const client_server_protocol::Request &request, qint64 userId,
                                              const QByteArray &userSessionId, KestroServer *server,
                                              const QByteArray &connectionId)
{
    // Pre-login types are not looked up here, so a HandshakeRequest in a logged-in session yields
    // null.
    RequestHandler *handler = newRequestHandlerFromTable(request, false);
    if (handler) {
        handler->init(userId, server, connectionId, userSessionId);
    }
    return handler;
}

} // namespace network_message_processor_impl
