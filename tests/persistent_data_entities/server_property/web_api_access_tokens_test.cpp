#include "persistent_data_entities/src/server_property/web_api_access_tokens.h"

#include "qtaux/qtaux_core/src/serialization/arg_list.h"

#include "log_capture.h"

#include <gtest/gtest.h>

namespace {

QByteArray digest(char c)
{
    return QByteArray(20, c);
}

} // namespace

TEST(WebApiAccessToken, BlobRoundTripAndFailures)
{
    LogCapture log;
    const WebApiAccessToken token = WebApiAccessToken::fromByteArray(WebApiAccessToken(7, -1, digest('a')).toByteArray());
    EXPECT_FALSE(token.isNull());
    EXPECT_EQ(token.userId(), 7);
    EXPECT_EQ(token.expireUtcInMillis(), -1);
    EXPECT_EQ(token.token(), digest('a'));
    EXPECT_TRUE(WebApiAccessToken().toByteArray().isEmpty());
    EXPECT_TRUE(log.messages().isEmpty());

    ArgList extra;
    extra.appendInt64(1);
    extra.appendInt64(2);
    extra.appendByteArray("t");
    extra.appendBool(true);
    EXPECT_EQ(WebApiAccessToken::fromByteArray(extra.toByteArray()).token(), QByteArray("t"));

    ArgList wrongType;
    wrongType.appendInt64(1);
    wrongType.appendInt32(2);
    wrongType.appendByteArray("t");
    for (const QByteArray &bytes : {QByteArray(), QByteArray("\xFF", 1), wrongType.toByteArray()}) {
        LogCapture failureLog;
        EXPECT_TRUE(WebApiAccessToken::fromByteArray(bytes).isNull());
        EXPECT_EQ(failureLog.messages(), QStringList{QStringLiteral("Wrong args")});
    }
}

TEST(WebApiAccessTokens, LookupOfKnownAndUnknownTokens)
{
    WebApiAccessTokens tokens;
    EXPECT_EQ(tokens.userIdByToken(digest('a')), -1);
    EXPECT_EQ(tokens.userIdByToken(QByteArray()), -1);
    tokens.insert(WebApiAccessToken(1, -1, digest('a')));
    tokens.insert(WebApiAccessToken(2, -1, digest('b')));
    EXPECT_EQ(tokens.userIdByToken(digest('a')), 1);
    EXPECT_EQ(tokens.userIdByToken(digest('b')), 2);
    EXPECT_EQ(tokens.userIdByToken(digest('c')), -1);

    LogCapture log;
    tokens.insert(WebApiAccessToken());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("token.isNull()")));
    EXPECT_EQ(tokens.userIdToTokenMap().size(), 2);
}

TEST(WebApiAccessTokens, ReplacedTokenNoLongerAuthenticates)
{
    WebApiAccessTokens tokens;
    tokens.insert(WebApiAccessToken(5, -1, digest('o')));
    tokens.insert(WebApiAccessToken(5, -1, digest('n')));
    EXPECT_EQ(tokens.userIdToTokenMap().size(), 1);
    EXPECT_EQ(tokens.userIdByToken(digest('n')), 5);
    EXPECT_EQ(tokens.userIdByToken(digest('o')), -1);

    // Renewing with the same bytes keeps the token valid.
    tokens.insert(WebApiAccessToken(5, 100, digest('n')));
    EXPECT_EQ(tokens.userIdByToken(digest('n')), 5);

    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(tokens.toByteArray(), &args));
    EXPECT_EQ(args.count(), 1);
}

TEST(WebApiAccessTokens, BlobRoundTripInUserOrder)
{
    WebApiAccessTokens tokens;
    tokens.insert(WebApiAccessToken(9, -1, digest('9')));
    tokens.insert(WebApiAccessToken(2, 50, digest('2')));
    const QByteArray blob = tokens.toByteArray();

    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(blob, &args));
    ASSERT_EQ(args.count(), 2);
    QByteArray first;
    ASSERT_TRUE(args.getByteArray(0, &first));
    EXPECT_EQ(WebApiAccessToken::fromByteArray(first).userId(), 2);

    WebApiAccessTokens back;
    ASSERT_TRUE(WebApiAccessTokens::fromByteArray(blob, &back));
    EXPECT_EQ(back.toByteArray(), blob);
    EXPECT_EQ(back.userIdByToken(digest('9')), 9);
    EXPECT_EQ(back.userIdByToken(digest('2')), 2);
    EXPECT_EQ(back.toString(), QStringLiteral("WebApiAccessTokens[m_userIdToTokenMap.size()=2]"));

    EXPECT_TRUE(WebApiAccessTokens().toByteArray().isEmpty());
    WebApiAccessTokens empty;
    empty.insert(WebApiAccessToken(1, 1, digest('x')));
    EXPECT_TRUE(WebApiAccessTokens::fromByteArray(QByteArray(), &empty));
    EXPECT_TRUE(empty.userIdToTokenMap().isEmpty());
    EXPECT_EQ(empty.userIdByToken(digest('x')), -1);
}

TEST(WebApiAccessTokens, BadElementsAreSkippedButAWrongTypeFailsTheWholeBlob)
{
    WebApiAccessTokens target;
    target.insert(WebApiAccessToken(1, -1, digest('k')));

    ArgList skipped;
    skipped.appendByteArray("not a token");
    skipped.appendByteArray(WebApiAccessToken(4, -1, digest('4')).toByteArray());
    {
        LogCapture log;
        WebApiAccessTokens out = target;
        ASSERT_TRUE(WebApiAccessTokens::fromByteArray(skipped.toByteArray(), &out));
        EXPECT_EQ(log.count(QStringLiteral("Wrong args")), 1);
        EXPECT_EQ(out.userIdToTokenMap().keys(), QList<qint64>{4});
        EXPECT_EQ(out.userIdByToken(digest('k')), -1);
    }

    ArgList wrongType;
    wrongType.appendByteArray(WebApiAccessToken(4, -1, digest('4')).toByteArray());
    wrongType.appendInt64(3);
    for (const QByteArray &bytes : {wrongType.toByteArray(), QByteArray("\x00", 1)}) {
        LogCapture log;
        WebApiAccessTokens out = target;
        EXPECT_FALSE(WebApiAccessTokens::fromByteArray(bytes, &out));
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Wrong args")));
        EXPECT_EQ(out.userIdByToken(digest('k')), 1);
        EXPECT_TRUE(WebApiAccessTokens::fromByteArray(bytes).userIdToTokenMap().isEmpty());
    }
}
