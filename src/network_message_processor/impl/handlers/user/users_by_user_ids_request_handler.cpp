#include "network_message_processor/impl/handlers/user/users_by_user_ids_request_handler.h"

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/user_serializer.h"
#include "client_server_protocol/user/users_by_user_ids_response.h"
#include "engine/engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/answer_size_limits.h"
#include "network_message_processor/impl/engine_event_topic.h"
#include "network_message_processor/impl/frame_fitted_answer.h"
#include "permission_watchers/administration/user_set_for_requester.h"
#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"

#include <QtCore/QDebug>
#include <QtCore/QList>
#include <QtCore/QString>

#include <algorithm>
#include <memory>

namespace network_message_processor_impl {

namespace users_by_user_ids_request_handler {

// Users read at once while the answer is filled.
constexpr qsizetype kReadBatchSize = 256;
// The tag and the 32-bit length before each user's bytes.
constexpr qsizetype kElementOverhead = 5;
// What the process holds of a user as read, beside his name: his other
// fields, a few hundred bytes in all but rare cases.
constexpr qint64 kRecordHeldBytes = 1024;

// The users read for an answer, the lowest ids first, stripped for the
// requester; read on the main thread, measured and written anywhere.
struct ReadUsers
{
    qint32 requestId = 0;
    QList<User> users;
    // The answer travels as one frame, compressed or not.
    bool travels = false;
    bool compressed = false;
};

// The answer with the most users, the lowest ids first, whose byte form fits
// one frame. Serialises about one frame's worth of users twice.
client_server_protocol::Response *fit(const ReadUsers &read)
{
    const auto build = [&read](qsizetype count) -> client_server_protocol::Response * {
        return new client_server_protocol::UsersByUserIdsResponse(read.requestId, UserSet(read.users.first(count)));
    };
    if (!read.travels) {
        // Made in process: never travels as a frame.
        return build(read.users.size());
    }
    const qsizetype maxArgsSize = answer_size_limits::maxPlainArgsSize(read.compressed);
    // The request id and the head of the list.
    qsizetype argsSize = 2 * kElementOverhead;
    qsizetype fitCount = 0;
    for (qsizetype i = 0; i < read.users.size() && argsSize <= maxArgsSize; ++i) {
        argsSize +=
            kElementOverhead + client_server_protocol_impl::UserSerializer::toByteArray(read.users.at(i)).size();
        if (argsSize <= maxArgsSize) {
            fitCount = i + 1;
        }
    }
    if (fitCount < read.users.size()) {
        qInfo().noquote() << QStringLiteral("Users after the first %1 of UsersByUserIdsResponse left for a later "
                                            "request: one answer is one frame")
                                 .arg(fitCount);
    }
    // The lowest ids travel first; the client asks again for the ones it
    // lacks. Measured on the bytes that leave, in case the count above is off.
    return FrameFittedAnswer::build(fitCount, build, read.compressed);
}

} // namespace users_by_user_ids_request_handler

using namespace users_by_user_ids_request_handler;

PooledList UsersByUserIdsRequestHandler::list()
{
    Engine *engine = server()->engine();
    const QList<qint64> userIds = m_request.userIds().values();
    auto read = std::make_shared<ReadUsers>();
    read->requestId = m_request.requestId();
    read->travels = !connectionId().isEmpty();
    read->compressed = isAnswerCompressed();

    // An answer that travels is one frame: the users are read, a batch at a
    // time, only as far as the frame can hold them (and one more), so that
    // thousands of users cost no more than one frame's worth of them. Their
    // sizes are only bounded here (a name's UTF-8 is at least as long as its
    // UTF-16 code units), never serialised: that is the fitting's part.
    const qsizetype maxArgsSize = answer_size_limits::maxPlainArgsSize(read->compressed);
    qint64 recordBytes = 2 * kElementOverhead;
    qint64 heldBytes = 0;
    for (qsizetype next = 0; next < userIds.size() && (!read->travels || recordBytes <= maxArgsSize);
         next += kReadBatchSize) {
        UserSet batch = engine->userEngine()->selectUsersByUserIds(FlatSet<qint64>(userIds.mid(next, kReadBatchSize)));
        UserSetForRequester::strip(&batch, userId(), engine);
        for (const User &user : batch) {
            if (read->travels && recordBytes > maxArgsSize) {
                break;
            }
            read->users.append(user);
            const qint64 nameSize = user.userName().size();
            recordBytes += kElementOverhead + nameSize;
            heldBytes += 2 * nameSize + kRecordHeldBytes;
        }
    }
    PooledList list;
    list.recordBytes = recordBytes;
    // The users as read, one user's byte form at a time and the answer's.
    list.heldBytes = heldBytes
        + std::min<qint64>(3 * recordBytes + kRecordHeldBytes * read->users.size(),
                           answer_size_limits::kMaxFramePayloadSize);
    list.fit = [read] { return fit(*read); };
    return list;
}

bool UsersByUserIdsRequestHandler::mayChange(const EngineEvent &event) const
{
    switch (EngineEventTopic::of(event.type())) {
    case EngineEventTopic::Rooms:
    case EngineEventTopic::Memberships:
    case EngineEventTopic::TextMessages:
    case EngineEventTopic::MessageMarks:
    case EngineEventTopic::Transfers:
        return false;
    case EngineEventTopic::UserRecords:
    case EngineEventTopic::Settings:
    case EngineEventTopic::Other:
        // The users themselves, and the permissions and settings that decide
        // which of their details the requester sees.
        return true;
    }
    return true;
}

} // namespace network_message_processor_impl
