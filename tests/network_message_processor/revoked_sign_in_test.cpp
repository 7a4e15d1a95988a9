// A member's client posts into its room as fast as it can while an
// administrator suspends, deletes, renames the member or changes its password
// over another connection. From the moment the change is committed every
// further post is refused and nothing of it is stored, though the member's
// connection stays open for a moment longer.

#include "room_message_test_support.h"

#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/text_message/create_text_message_response.h"
#include "client_server_protocol/user/set_user_name_request.h"
#include "client_server_protocol/user/set_user_password_request.h"
#include "client_server_protocol/user/set_user_status_request.h"
#include "kestro_server_core/user_session.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMap>

#include <algorithm>

#include <functional>
#include <memory>

namespace revoked_sign_in_test {

using client_server_protocol::NetworkMessageType;
using client_server_protocol::Request;
using client_server_protocol::Response;
using processor_test::ProtocolClient;

// The prefix of the error text of every refused post; the rest of the text is not checked.
const QString kLoginFirst = QStringLiteral("You need to login first to perform this action: ");

// For each case, one member logs in, the root user changes that member, and the member floods the
// room with posts across the moment the change is answered.
class RevokedSignInTest : public room_message_test::RoomMessageFixture
{
protected:
    // Root's user id. Root is created with the extra flags and listed first in the room, which
    // makes it the room's moderator.
    static constexpr qint64 kRoot = 9;

    void SetUp() override
    {
        RoomMessageFixture::SetUp();
        createUser(kRoot, QStringLiteral("root"), QStringLiteral("root-password"), UserStatus::Active, true);
        // Root comes first, then alice, bob, carol and dave, so every case's member can post here.
        m_roomId = createPublicRoom(QStringLiteral("busy"), {kRoot, kAlice, kBob, kCarol, kDave});
    }

    void post(ProtocolClient *client)
    {
        // The post's text is 'post <request id>', so a stored message maps back to the request
        // that made it.
        const qint32 requestId = nextRequestId();
        client->send(client_server_protocol::CreateTextMessageRequest(
            requestId, m_roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
            QStringLiteral("post %1").arg(requestId), TextMessageProperties().toByteArray()));
    }

    // Every post answer the client has received so far, by request id: the
    // error text, empty for a stored post.
    static void collectAnswers(ProtocolClient *client, QMap<qint32, QString> *answers, QList<qint32> *order)
    {
        // A timeout of 0 takes only answers that have already arrived. order keeps their arrival
        // order, which the checks walk through.
        while (const auto answer = client->take<Response>(NetworkMessageType::CreateTextMessageResponse, 0)) {
            answers->insert(answer->requestId(), answer->error().errorText());
            order->append(answer->requestId());
        }
    }

    // The request ids of the member's posts stored in the room.
    QList<qint32> storedPosts(qint64 userId)
    {
        QList<qint32> ids;
        // Up to a million of the latest messages with an unbounded budget, so every post of the
        // run is seen.
        const TextMessageSet messages = m_engine->textMessageEngine()->selectLatestTextMessagesInRoom(
            m_roomId, 0, 1000000, TextMessageWindowBudget::kUnbounded);
        for (const TextMessage &message : messages) {
            if (message.userId() == userId && message.text().startsWith(QStringLiteral("post "))) {
                // mid(5) drops the 'post ' prefix: 'post 57' gives 57.
                ids.append(message.text().mid(5).toInt());
            }
        }
        // Sorted so it can be compared with the sorted list of accepted posts, whatever order
        // storage returns.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    qint64 m_roomId = 0;
};

// Four changes: suspension, deletion in progress, a password change with an empty first string,
// and a rename. Each case uses its own member, so one change cannot affect another case's posts.
TEST_F(RevokedSignInTest, PostsAfterTheChangeAreRefusedAndNotStored)
{
    struct Case
    {
        const char *label;
        qint64 userId;
        QString userName;
        std::function<std::unique_ptr<Request>(qint32 requestId)> change;
        NetworkMessageType answerType;
    };
    const QList<Case> cases = {
        {"suspension", kAlice, "alice",
         [](qint32 id) {
             return std::make_unique<client_server_protocol::SetUserStatusRequest>(id, kAlice, UserStatus::Suspended);
         },
         NetworkMessageType::SetUserStatusResponse},
        {"deletion", kBob, "bob",
         [](qint32 id) {
             return std::make_unique<client_server_protocol::SetUserStatusRequest>(id, kBob,
                                                                                   UserStatus::DeletionInProgress);
         },
         NetworkMessageType::SetUserStatusResponse},
        {"password change", kCarol, "carol",
         [](qint32 id) {
             return std::make_unique<client_server_protocol::SetUserPasswordRequest>(id, kCarol, QString(),
                                                                                     QStringLiteral("new-password"));
         },
         NetworkMessageType::SetUserPasswordResponse},
        {"rename", kDave, "dave",
         [](qint32 id) {
             return std::make_unique<client_server_protocol::SetUserNameRequest>(id, kDave, QStringLiteral("david"));
         },
         NetworkMessageType::SetUserNameResponse},
    };
    ProtocolClient *root = loggedIn(QStringLiteral("root"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ProtocolClient *member = loggedIn(c.userName);
        // Looked up before the change so the end of the session can be checked later. The ternary
        // avoids calling first() on an empty list.
        const QByteArray memberSessionId = sessionPool()->userSessionsByUserId(c.userId).isEmpty()
            ? QByteArray()
            : sessionPool()->userSessionsByUserId(c.userId).first()->userSessionId();
        ASSERT_FALSE(memberSessionId.isEmpty());
        QMap<qint32, QString> answers;
        QList<qint32> order;

        // Posts keep going out while the change is under way.
        root->send(*c.change(nextRequestId()));
        // The highest request id of a post sent before the client saw the change's answer. Posts
        // above it were written after the commit.
        qint32 lastPostBeforeAnswer = 0;
        std::unique_ptr<Response> changed;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Ten posts per poll keep posts in flight while the change is processed.
                // lastPostBeforeAnswer is read after the burst, so a burst sent in the same poll
                // that sees the answer still counts as sent before it.
                for (int i = 0; i < 10; ++i) {
                    post(member);
                }
                lastPostBeforeAnswer = m_requestId;
                changed = root->take<Response>(c.answerType, 0);
                collectAnswers(member, &answers, &order);
                return changed != nullptr;
            },
            processor_test::kAnswerWaitMs));
        EXPECT_TRUE(changed->error().errorText().isEmpty()) << changed->error().errorText().toStdString();

        // Right after the answer, as fast as the client can write.
        for (int i = 0; i < 200; ++i) {
            post(member);
        }
        // Example: if the change is request 41 and the poll that sees its answer sent posts 42 to
        // 51, lastPostBeforeAnswer is 51, and posts 52 to 251 must all be refused.
        const qint32 lastPost = m_requestId;
        // Until every post is answered or the connection has closed.
        (void)QTest::qWaitFor(
            [&] {
                collectAnswers(member, &answers, &order);
                // The connection may close before every post is answered, so the wait also ends on
                // disconnect and its result is ignored.
                return answers.contains(lastPost) || member->socket()->state() == QAbstractSocket::UnconnectedState;
            },
            processor_test::kAnswerWaitMs);
        // A final drain for answers that arrived after the last poll.
        collectAnswers(member, &answers, &order);

        int refusedAfterAnswer = 0;
        bool refusedBefore = false;
        QList<qint32> accepted;
        // Walks the answers in arrival order. Once one post is refused, no later one may be
        // stored, and no stored post may come from after the answer.
        for (const qint32 requestId : std::as_const(order)) {
            const QString &error = answers.value(requestId);
            if (error.isEmpty()) {
                EXPECT_FALSE(refusedBefore) << "post " << requestId << " stored after a refused one";
                EXPECT_LE(requestId, lastPostBeforeAnswer) << "post " << requestId << " stored after the change";
                accepted.append(requestId);
                continue;
            }
            refusedBefore = true;
            EXPECT_TRUE(error.startsWith(kLoginFirst)) << error.toStdString();
            // Only refusals of posts sent after the answer are counted. Earlier refusals are
            // allowed, since the commit can come before the client sees the answer.
            refusedAfterAnswer += requestId > lastPostBeforeAnswer ? 1 : 0;
        }
        EXPECT_GT(refusedAfterAnswer, 0) << "no post after the change was answered";
        std::sort(accepted.begin(), accepted.end());
        // A deleted member's messages go with it.
        const bool isDeleted = m_engine->userEngine()->findUserByUserId(c.userId).isNull();
        EXPECT_EQ(storedPosts(c.userId), isDeleted ? QList<qint32>() : accepted)
            << "stored posts are exactly the accepted ones";

        // The session still ends on its timer and closes the connection.
        EXPECT_TRUE(member->waitForDisconnected());
        EXPECT_EQ(sessionPool()->findUserSessionByUserSessionId(memberSessionId), nullptr);
    }
}

} // namespace revoked_sign_in_test
