/*
 * Tests a single web API token (user id, expiry in milliseconds, token bytes) with its list
 * encoding, and the per-user token set that maps token bytes back to a user. Insertion is keyed on
 * user id, so a new token replaces that user's old one. Lookup by bytes must stay consistent with
 * the map after any sequence of insertions: bytes held by several users resolve to -1 with a
 * warning. Encoding writes one entry per user in user-id order. Decoding skips unreadable entries
 * but fails the whole blob on an element of the wrong type, leaving the target unchanged.
 */
#include "persistent_data_entities/server_property/web_api_access_tokens.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include "log_capture.h"

#include <QtCore/QHash>
#include <QtCore/QPair>

#include <gtest/gtest.h>

namespace {

// Twenty bytes of one character; different characters give different tokens.
QByteArray digest(char c)
{
    return QByteArray(20, c);
}

} // namespace

TEST(WebApiAccessToken, BlobRoundTripAndFailures)
{
    LogCapture log;
    // Encoding then decoding keeps all three fields, including the -1 expiry.
    const WebApiAccessToken token = WebApiAccessToken::fromByteArray(WebApiAccessToken(7, -1, digest('a')).toByteArray());
    EXPECT_FALSE(token.isNull());
    EXPECT_EQ(token.userId(), 7);
    EXPECT_EQ(token.expireUtcInMillis(), -1);
    EXPECT_EQ(token.token(), digest('a'));
    // A null token encodes as empty bytes.
    EXPECT_TRUE(WebApiAccessToken().toByteArray().isEmpty());
    EXPECT_TRUE(log.messages().isEmpty());

    // Entries after the three expected ones are ignored when decoding.
    ArgList extra;
    extra.appendInt64(1);
    extra.appendInt64(2);
    extra.appendByteArray("t");
    extra.appendBool(true);
    EXPECT_EQ(WebApiAccessToken::fromByteArray(extra.toByteArray()).token(), QByteArray("t"));

    // The second field is int32 instead of int64. This case, empty bytes and one unparsable byte
    // each give a null token and exactly one "Wrong args".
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
    // On an empty set, both unknown and empty bytes resolve to -1.
    EXPECT_EQ(tokens.userIdByToken(digest('a')), -1);
    EXPECT_EQ(tokens.userIdByToken(QByteArray()), -1);
    tokens.insert(WebApiAccessToken(1, -1, digest('a')));
    tokens.insert(WebApiAccessToken(2, -1, digest('b')));
    EXPECT_EQ(tokens.userIdByToken(digest('a')), 1);
    EXPECT_EQ(tokens.userIdByToken(digest('b')), 2);
    EXPECT_EQ(tokens.userIdByToken(digest('c')), -1);

    LogCapture log;
    // A null token is refused with a critical log, and the map stays at two users.
    tokens.insert(WebApiAccessToken());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("token.isNull()")));
    EXPECT_EQ(tokens.userIdToTokenMap().size(), 2);
}

TEST(WebApiAccessTokens, ReplacedTokenNoLongerAuthenticates)
{
    WebApiAccessTokens tokens;
    tokens.insert(WebApiAccessToken(5, -1, digest('o')));
    // The same user id replaces the entry, so the map keeps one user and the old bytes stop
    // resolving.
    tokens.insert(WebApiAccessToken(5, -1, digest('n')));
    EXPECT_EQ(tokens.userIdToTokenMap().size(), 1);
    EXPECT_EQ(tokens.userIdByToken(digest('n')), 5);
    EXPECT_EQ(tokens.userIdByToken(digest('o')), -1);

    // Renewing with the same bytes keeps the token valid.
    tokens.insert(WebApiAccessToken(5, 100, digest('n')));
    EXPECT_EQ(tokens.userIdByToken(digest('n')), 5);

    // The encoding has one entry per user, even after the renewal.
    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(tokens.toByteArray(), &args));
    EXPECT_EQ(args.count(), 1);
}

TEST(WebApiAccessTokens, BlobRoundTripInUserOrder)
{
    WebApiAccessTokens tokens;
    // Inserted as 9 then 2, yet the first encoded entry is user 2: entries are written in user-id
    // order.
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
    // Re-encoding the decoded set reproduces the blob byte for byte.
    EXPECT_EQ(back.toByteArray(), blob);
    EXPECT_EQ(back.userIdByToken(digest('9')), 9);
    EXPECT_EQ(back.userIdByToken(digest('2')), 2);
    EXPECT_EQ(back.toString(), QStringLiteral("WebApiAccessTokens[m_userIdToTokenMap.size()=2]"));

    EXPECT_TRUE(WebApiAccessTokens().toByteArray().isEmpty());
    // The set starts with one token; decoding empty bytes succeeds and clears it, so decoding
    // replaces the contents rather than merging.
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

    // The first element is not a token: it is skipped with one "Wrong args" and the second is
    // read. The target's earlier token for user 1 is gone.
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

    // A non-byte-array element fails the whole blob, as does a one-byte blob that does not parse.
    // The output keeps its old content, and the single-argument overload returns an empty set.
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

namespace {

// One step of a case: the inserting user and the character of its token bytes.
struct TokenInsertion
{
    qint64 userId;
    char tokenByte;
};

// What every token of the map must resolve to: its holder, or -1 when other
// users of the map hold the same bytes.
void expectEveryTokenResolvesToItsHolder(const WebApiAccessTokens &tokens)
{
    // Counts how many users hold each byte string; any count above one means those bytes must
    // resolve to -1.
    QHash<QByteArray, int> holderCounts;
    for (const WebApiAccessToken &token : tokens.userIdToTokenMap()) {
        ++holderCounts[token.token()];
    }
    LogCapture log; // shared tokens warn
    for (const WebApiAccessToken &token : tokens.userIdToTokenMap()) {
        const qint64 expected = holderCounts.value(token.token()) == 1 ? token.userId() : -1;
        EXPECT_EQ(tokens.userIdByToken(token.token()), expected) << "token of user " << token.userId();
    }
}

} // namespace

// Sequences of insertions, each followed by the lookups it must give. A token
// whose bytes two users hold authenticates neither; replacing one user's token
// never changes what another user's token resolves to.
TEST(WebApiAccessTokens, EveryTokenResolvesToItsOwnHolderWhateverWasInsertedBefore)
{
    struct Case
    {
        const char *name;
        QList<TokenInsertion> insertions;
        QList<QPair<char, qint64>> expected; // token byte -> user id
    };
    // Trace for threeHoldersTwoLeave: users 1, 2 and 3 all hold x; 1 moves to a and 3 to c, so x
    // has the single holder 2 and resolves to it.
    const QList<Case> cases{
        {"sharedBytes", {{1, 'x'}, {2, 'x'}}, {{'x', -1}}},
        // The fuzzer's crash: the second holder moves on, the first keeps its token.
        {"secondHolderReplaces", {{1, 'x'}, {2, 'x'}, {2, 'y'}}, {{'x', 1}, {'y', 2}}},
        {"firstHolderReplaces", {{1, 'x'}, {2, 'x'}, {1, 'y'}}, {{'x', 2}, {'y', 1}}},
        {"replacingOntoAnothersToken", {{1, 'x'}, {2, 'z'}, {1, 'z'}}, {{'x', -1}, {'z', -1}}},
        {"andAwayAgain", {{1, 'x'}, {2, 'z'}, {1, 'z'}, {1, 'y'}}, {{'z', 2}, {'y', 1}, {'x', -1}}},
        {"threeHoldersTwoLeave", {{1, 'x'}, {2, 'x'}, {3, 'x'}, {1, 'a'}, {3, 'c'}},
         {{'x', 2}, {'a', 1}, {'c', 3}}},
        {"sameUserSameBytesTwice", {{1, 'x'}, {1, 'x'}, {2, 'y'}}, {{'x', 1}, {'y', 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WebApiAccessTokens tokens;
        for (const TokenInsertion &insertion : c.insertions) {
            tokens.insert(WebApiAccessToken(insertion.userId, -1, digest(insertion.tokenByte)));
        }
        // Collects the warnings from lookups of shared bytes, such as x in sharedBytes.
        LogCapture log;
        for (const auto &[tokenByte, userId] : c.expected) {
            EXPECT_EQ(tokens.userIdByToken(digest(tokenByte)), userId) << "token " << tokenByte;
        }
        expectEveryTokenResolvesToItsHolder(tokens);
        // The blob read back resolves alike.
        expectEveryTokenResolvesToItsHolder(WebApiAccessTokens::fromByteArray(tokens.toByteArray()));
    }
}

TEST(WebApiAccessTokens, SharedTokenWarnsWithoutPrintingTheToken)
{
    WebApiAccessTokens tokens;
    tokens.insert(WebApiAccessToken(3, -1, digest('s')));
    tokens.insert(WebApiAccessToken(5, -1, digest('s')));
    LogCapture log;
    // Users 3 and 5 share s, so the lookup gives -1 with exactly one warning that lists both ids
    // in order and omits the token's hex.
    EXPECT_EQ(tokens.userIdByToken(digest('s')), -1);
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries().constFirst().type, QtWarningMsg);
    EXPECT_EQ(log.messages().constFirst(),
              QStringLiteral("Web API token held by several users authenticates none of them; users: 3, 5"));
    EXPECT_FALSE(log.contains(QString::fromLatin1(digest('s').toHex())));
}

// Random insertions over few users and few token values, so that bytes are
// shared and replaced often; after every step each token resolves as it must.
TEST(WebApiAccessTokens, RandomInsertionsKeepTheIndexConsistentWithTheMap)
{
    // A fixed-seed linear congruential generator makes the sequence the same on every run; the
    // high bits taken modulo the bound pick the value. Four users and three token values force
    // frequent sharing and replacement.
    quint32 state = 12345;
    const auto next = [&state](quint32 bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    WebApiAccessTokens tokens;
    for (int step = 0; step < 2000; ++step) {
        tokens.insert(WebApiAccessToken(qint64(next(4)) + 1, -1, digest(char('a' + next(3)))));
        expectEveryTokenResolvesToItsHolder(tokens);
        // Stops at the first inconsistent step and reports it, instead of piling up failures over
        // 2000 steps.
        if (testing::Test::HasFailure()) {
            FAIL() << "after step " << step;
        }
    }
}

// The token-set blob with which the server-property fuzz target crashed:
// users 1 and 2 hold the same bytes, then user 2 gets a token of its own.
TEST(WebApiAccessTokens, StoredBlobWithASharedTokenReadsConsistently)
{
    ArgList args;
    args.appendByteArray(WebApiAccessToken(1, -1, digest('x')).toByteArray());
    args.appendByteArray(WebApiAccessToken(2, -1, digest('x')).toByteArray());
    args.appendByteArray(WebApiAccessToken(2, -1, digest('y')).toByteArray());
    // User 2's later y entry replaces its x, leaving x with user 1 alone, so each token resolves
    // to one holder.
    const WebApiAccessTokens tokens = WebApiAccessTokens::fromByteArray(args.toByteArray());
    EXPECT_EQ(tokens.userIdByToken(digest('x')), 1);
    EXPECT_EQ(tokens.userIdByToken(digest('y')), 2);
}
