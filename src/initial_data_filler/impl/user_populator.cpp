/*
 * Creates the test user accounts. prepare sets the progress total from the configured number of
 * users and makes the administrator first. After that, each createNextItem makes one account from
 * the next character until the progress meter's count reaches its total. createUser numbers
 * repeated user names through a per-name counter and stores the account, adding a picture when the
 * character has a readable one.
 */
#include "initial_data_filler/impl/user_populator.h"

#include "engine/engine.h"
#include "engine/user_engine.h"
#include "engine/user_picture_engine.h"
#include "initial_data_filler/impl/test_data_filler_context.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_picture_properties.h"
#include "qtaux/qtaux_core/files/file_util.h"

#include <QtCore/QDateTime>

namespace initial_data_filler_impl {

namespace {

const QString kAdminUserName = QStringLiteral("admin");

} // namespace

UserPopulator::UserPopulator(TestDataFillerContext *context)
    : TestDataPopulator(context, QStringLiteral("### Creating users..."), 0, true)
    , m_characterList(context->config())
{
}

QString UserPopulator::testPassword(const CharacterEntry &entry)
{
    return entry.userName + QStringLiteral("-pass");
}

void UserPopulator::prepare()
{
    m_progressMeter = ProgressMeter(QStringLiteral("users"), m_context->config().m_totalNumberOfUsers);
    CharacterEntry admin;
    admin.isNull = false;
    admin.userName = kAdminUserName;
    admin.displayName = QStringLiteral("Admin");
    createUser(admin);
}

bool UserPopulator::isDone() const
{
    return m_progressMeter.count() >= m_progressMeter.total();
}

void UserPopulator::createNextItem()
{
    createUser(m_characterList.next());
}

void UserPopulator::createUser(const CharacterEntry &entry)
{
    // n is how many accounts this user name already has. A third character named bob gives n = 2,
    // so the account is bob2 and its nickname is the display name followed by " 2".
    const int n = m_userNameCounts.value(entry.userName, 0);
    m_userNameCounts.insert(entry.userName, n + 1);
    const QString suffix = n > 0 ? QString::number(n) : QString();
    UserProperties properties;
    properties.setNickname(n > 0 ? entry.displayName + QLatin1Char(' ') + suffix : entry.displayName);

    UserEngine *userEngine = engine()->userEngine();
    const qint64 userId = userEngine->nextUserId();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The creation time and the last-change time are the same moment. Administrator rights depend
    // on the character's user name, not the numbered one, so admin1 is an administrator too. The
    // password is hashed from the unnumbered name.
    userEngine->createUser(User(userId, entry.userName + suffix, User::hashPassword(testPassword(entry)),
                                UserStatus::Active, entry.userName == kAdminUserName, properties, now, now));

    // The generated administrator has no character, so no picture to read.
    QByteArray picture;
    // A picture that cannot be read, or a file that is empty, is skipped, and the account keeps no
    // picture.
    if (!entry.picturePath.isEmpty() && FileUtil::readAll(entry.picturePath, &picture) && !picture.isEmpty()) {
        engine()->userPictureEngine()->setUserPicture(userId, picture, UserPictureProperties());
    }
}

} // namespace initial_data_filler_impl
