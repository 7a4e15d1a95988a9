#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/impl/user_serializer.h"
#include "client_server_protocol/user/users_by_user_ids_response.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/answer_size_limits.h"
#include "network_message_processor/impl/frame_fitted_answer.h"
#include "permission_watchers/administration/user_set_for_requester.h"
#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/user/user_set.h"

#include <QtCore/QDebug>
#include <QtCore/QList>
#include <QtCore/QString>

namespace network_message_processor_impl {

namespace users_by_user_ids_request_handler {

// Users read at once while the answer is filled.
constexpr qsizetype kReadBatchSize = 256;
// The tag and the 32-bit length before each user's bytes.
constexpr qsizetype kElementOverhead = 5;

} // namespace users_by_user_ids_request_handler

// Answers the existing users of the ids, without password hashes; without the
// personal-details permission the requester sees only his own details.
client_server_protocol::Response *UsersByUserIdsRequestHandler::handle()
{
    using namespace users_by_user_ids_request_handler;
    Engine *engine = server()->engine();
    const QList<qint64> userIds = m_request.userIds().values();

    // An answer that travels is one frame: the users are read, a batch at a
    // time, only as far as the frame can hold them (and one more), so that
    // thousands of users cost no more than one frame's worth of them.
    const bool travels = !connectionId().isEmpty();
    const qsizetype maxArgsSize = answer_size_limits::maxPlainArgsSize(isAnswerCompressed());
    // The request id and the head of the list.
    qsizetype argsSize = 2 * kElementOverhead;
    qsizetype fitCount = 0;
    QList<User> users;
    for (qsizetype next = 0; next < userIds.size() && (!travels || argsSize <= maxArgsSize); next += kReadBatchSize) {
        UserSet batch = engine->userEngine()->selectUsersByUserIds(FlatSet<qint64>(userIds.mid(next, kReadBatchSize)));
        UserSetForRequester::strip(&batch, userId(), engine);
        for (const User &user : batch) {
            if (travels && argsSize > maxArgsSize) {
                break;
            }
            users.append(user);
            argsSize += kElementOverhead + client_server_protocol_impl::UserSerializer::toByteArray(user).size();
            if (!travels || argsSize <= maxArgsSize) {
                fitCount = users.size();
            }
        }
    }
    const auto build = [this, &users](qsizetype count) -> client_server_protocol::Response * {
        return new client_server_protocol::UsersByUserIdsResponse(m_request.requestId(), UserSet(users.first(count)));
    };
    if (fitCount < users.size()) {
        qInfo().noquote() << QStringLiteral("Users after the first %1 of UsersByUserIdsResponse left for a later "
                                            "request: one answer is one frame")
                                 .arg(fitCount);
    }
    // The lowest ids travel first; the client asks again for the ones it
    // lacks. Measured on the bytes that leave, in case the count above is off.
    return FrameFittedAnswer::build(*this, fitCount, build);
}

} // namespace network_message_processor_impl
