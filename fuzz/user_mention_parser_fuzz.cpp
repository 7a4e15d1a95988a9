// The user mention parser over the text of a message as a client sent it, on
// an engine over a temporary database with users 1 ("a") and 2 ("bob").
// Whatever the text, the parse ends (in time linear in the text), gives the
// same text with and without the out-lists, records a position for every
// recorded user, each pointing at that user's name in the result, and keeps
// the user ids sorted without duplicates.
#include "engine/impl/engine_impl.h"
#include "engine/user_engine.h"
#include "permission_watchers/engine_readers/user_mention_parser.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void silenceMentionParserLog(QtMsgType, const QMessageLogContext &, const QString &) {}

void checkMentionParser(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

Engine *mentionParserEngine()
{
    static int argc = 1;
    static char name[] = "user_mention_parser_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    static engine_impl::EngineImpl *engine = [] {
        qInstallMessageHandler(silenceMentionParserLog);
        auto *created = new engine_impl::EngineImpl(new StorageImpl(dir.filePath(QStringLiteral("fuzz.sqlite")), nullptr),
                                                    nullptr);
        created->userEngine()->createUser(User(1, QStringLiteral("a"), QStringLiteral("hash"), UserStatus::Active,
                                               false, UserProperties(), 1000, 1000));
        created->userEngine()->createUser(User(2, QStringLiteral("bob"), QStringLiteral("hash"), UserStatus::Active,
                                               false, UserProperties(), 1000, 1000));
        return created;
    }();
    return engine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const UserMentionParser parser(mentionParserEngine());
    QList<int> positions;
    QList<qint64> userIds;
    const QString result = parser.parse(text, &positions, &userIds);
    checkMentionParser(parser.parse(text) == result);
    checkMentionParser(positions.size() >= userIds.size());
    for (qsizetype i = 1; i < userIds.size(); ++i) {
        checkMentionParser(userIds.at(i - 1) < userIds.at(i));
    }
    for (const qint64 userId : userIds) {
        checkMentionParser(userId == 1 || userId == 2);
    }
    int previous = -1;
    for (const int position : positions) {
        checkMentionParser(position > previous && position <= result.size());
        checkMentionParser(result.mid(position).startsWith(QLatin1String("a"))
                           || result.mid(position).startsWith(QLatin1String("bob")));
        checkMentionParser(position > 0 && result.at(position - 1) == QLatin1Char('@'));
        previous = position;
    }
    return 0;
}
