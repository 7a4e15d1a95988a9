/*
 * Drives DirectoryServerUserSynchronizerUtil directly on an engine, with no directory involved.
 * Each call hands it a user name, a password hash and one entry's attributes, and the tests read
 * the stored user and picture back. They cover the date forms read for a mapped date of birth, how
 * a missing attribute or an empty picture clears stored data, and which fields of an existing user
 * a sync leaves alone. They also cover the user names it refuses, how often an oversized picture
 * is logged, and the order of the attributes it asks the directory for. The options stored in
 * SetUp supply the field mapping and naming attribute the util uses.
 */
#include "directory_test_support.h"
#include "engine/user_engine.h"
#include "engine/user_picture_engine.h"
#include "kestro_server_core/directory_server_user_synchronizer_util.h"
#include "log_capture.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_picture.h"
#include "qstring_printer.h"
#include "server_test_support.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

namespace directory_server_user_synchronizer_util_test {

LdapAttribute directoryAttribute(const char *name, const QList<QByteArray> &values)
{
    return LdapAttribute(QString::fromLatin1(name), values);
}

class DirectoryServerUserSynchronizerUtilTest : public server_test::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        properties()->setDirectoryServerOptions(directory_test::options(389));
    }

    User sync(const QString &userName, const QList<LdapAttribute> &attributes, const QString &password = "pw")
    {
        // Each call builds a new util and expects its sync to succeed; the user is then read back
        // by name, so a refused sync gives a null User.
        EXPECT_TRUE(DirectoryServerUserSynchronizerUtil(m_engine.get(), userName, User::hashPassword(password), attributes)
                        .sync());
        return m_engine->userEngine()->findUserByUserName(userName);
    }
};

TEST_F(DirectoryServerUserSynchronizerUtilTest, ReadsTheDateOfBirthInEachAcceptedForm)
{
    // The mapping's serialized form is a list of key and attribute-name pairs; here only the date
    // of birth is mapped, to birthDate.
    ArgList args;
    args.appendInt16(qint16(UserPropertyKey::DateOfBirth));
    args.appendString(QStringLiteral("birthDate"));
    properties()->setDirectoryServerOptions(DirectoryServerOptions(
        true, HostPort(QStringLiteral("127.0.0.1"), 389), false, QString(), QString(), QString(), QStringLiteral("uid"),
        true, 3600000, DirectoryFieldMapping::fromByteArray(args.toByteArray())));

    // A plain date, an RFC 2822 style date-time and a generalized time all give the same day; text
    // that is no date and an empty value leave the date null.
    const QList<QPair<QByteArray, QDate>> cases = {
        {"1990-04-17", QDate(1990, 4, 17)},
        {"Tue, 17 Apr 1990 10:00:00 +0000", QDate(1990, 4, 17)},
        {"19900417103000Z", QDate(1990, 4, 17)},
        {"not a date", QDate()},
        {"", QDate()},
    };
    for (const auto &[value, expected] : cases) {
        SCOPED_TRACE(value.toStdString());
        // The same user is synced for every case, so each case overwrites the date left by the one
        // before.
        const User synced = sync(QStringLiteral("dated"), {directoryAttribute("birthDate", {value})});
        EXPECT_EQ(synced.properties().dateOfBirth(), expected);
    }
}

TEST_F(DirectoryServerUserSynchronizerUtilTest, AMissingMappedAttributeEmptiesItsFieldAndAnEmptyPictureDeletesIt)
{
    const User first = sync(QStringLiteral("erin"),
                            {directoryAttribute("givenName", {"Erin"}), directoryAttribute("sn", {"Stone"}),
                             directoryAttribute("mail", {"erin@example.com", "other@example.com"}),
                             directoryAttribute("jpegPhoto", {"picture"})});
    EXPECT_EQ(first.properties().firstName(), QStringLiteral("Erin"));
    // Only the first of the two mail values is stored.
    EXPECT_EQ(first.properties().emailAddresses(), QStringList{"erin@example.com"});
    EXPECT_EQ(m_engine->userPictureEngine()->findUserPictureByUserId(first.userId()).imageData(), QByteArray("picture"));

    // givenName and mail are left out, and the picture value is empty.
    const User second = sync(QStringLiteral("erin"), {directoryAttribute("sn", {"Stone"}), directoryAttribute("jpegPhoto", {""})},
                             QStringLiteral("new-pw"));
    // Same userId: the second sync updated the existing user instead of creating a new one.
    EXPECT_EQ(second.userId(), first.userId());
    EXPECT_TRUE(second.properties().firstName().isEmpty());
    // A missing mail attribute leaves a list holding one empty address, not an empty list.
    EXPECT_EQ(second.properties().emailAddresses(), QStringList{QString()});
    EXPECT_EQ(second.passwordHash(), User::hashPassword(QStringLiteral("new-pw")));
    // The empty jpegPhoto value deleted the stored picture.
    EXPECT_TRUE(m_engine->userPictureEngine()->findUserPictureByUserId(first.userId()).isNull());
}

TEST_F(DirectoryServerUserSynchronizerUtilTest, KeepsStatusAdminRoleAndFlagOfAnExistingUser)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    UserProperties local;
    local.setJobDescription(QStringLiteral("kept: not mapped"));
    // A local, suspended admin who is not flagged as a directory user, with a field the default
    // mapping does not cover.
    m_engine->userEngine()->createUser(User(m_engine->userEngine()->nextUserId(), QStringLiteral("frank"),
                                            User::hashPassword(QStringLiteral("old")), UserStatus::Suspended, true,
                                            local, now, now));
    const User synced = sync(QStringLiteral("frank"), {directoryAttribute("sn", {"Frank"})});
    EXPECT_EQ(synced.status(), UserStatus::Suspended);
    EXPECT_TRUE(synced.isAdmin());
    EXPECT_FALSE(synced.properties().isUserFromDirectoryServer());
    // Only mapped fields change: sn replaces lastName, and jobDescription keeps its local value.
    EXPECT_EQ(synced.properties().lastName(), QStringLiteral("Frank"));
    EXPECT_EQ(synced.properties().jobDescription(), QStringLiteral("kept: not mapped"));
}

TEST_F(DirectoryServerUserSynchronizerUtilTest, RefusesNamesTheUserNameRulesRefuse)
{
    // Too long (129 characters), empty, and containing a blank; each sync is refused with a
    // warning and stores nothing.
    for (const QString &name : {QString(129, 'n'), QString(), QStringLiteral("with blank")}) {
        LogCapture log;
        EXPECT_FALSE(DirectoryServerUserSynchronizerUtil(m_engine.get(), name, QString(), {}).sync());
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("unsupported Kestro user name")));
        EXPECT_TRUE(m_engine->userEngine()->findUserByUserName(name).isNull());
    }
}

// A PNG whose header claims width by height pixels: the picture engine reads
// no more than the header.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // Saves a real 1x1 PNG, then overwrites the width and height in its header chunk and
    // recomputes that chunk's checksum so the file still reads as valid.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(0);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    for (int i = 0; i < 4; ++i) {
        // After the 8-byte signature and the header chunk's 4-byte length and 4-byte type, the
        // width starts at byte 16 and the height at byte 20, both big-endian.
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    // The checksum of the header chunk, over its type and data.
    quint32 crc = 0xffffffffu;
    // CRC-32 as PNG defines it, over bytes 12 to 28: the 4-byte chunk type and 13 bytes of header
    // data. 0u - (crc & 1u) is all ones only when the low bit is set, so the polynomial is applied
    // only then.
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(png.at(i));
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    crc ^= 0xffffffffu;
    for (int i = 0; i < 4; ++i) {
        // The checksum follows the header data at byte 29, big-endian.
        png[29 + i] = char(crc >> (24 - 8 * i));
    }
    return png;
}

// A directory picture past the pixel bound is refused once per picture, as a
// warning: the synchronisations that follow leave it alone until it changes.
TEST_F(DirectoryServerUserSynchronizerUtilTest, APictureRefusedPastItsBoundIsLoggedOncePerChangeAsAWarning)
{
    const QString refusal = QStringLiteral("The user picture is larger than");
    // 6000 by 6000 and 6000 by 6001 give different bytes, so the second counts as a new picture.
    const QByteArray huge = pngClaiming(6000, 6000);
    const QByteArray hugeToo = pngClaiming(6000, 6001);
    struct Step
    {
        const char *name;
        QByteArray picture;
        int refusals;
        QByteArray stored;
    };
    // Each step lists the refusals expected in its log and the picture stored after it. A refused
    // picture leaves the stored one in place, and a fitting picture in between makes the first
    // huge picture new again.
    const QList<Step> steps{
        {"first sync of a huge picture", huge, 1, QByteArray("kept")},
        {"the same picture again", huge, 0, QByteArray("kept")},
        {"and again", huge, 0, QByteArray("kept")},
        {"another huge picture", hugeToo, 1, QByteArray("kept")},
        {"a fitting picture", QByteArray("fits"), 0, QByteArray("fits")},
        {"the first huge picture once more", huge, 1, QByteArray("fits")},
    };
    // Stores a small picture first, which the refused pictures must leave in place.
    sync(QStringLiteral("gwen"), {directoryAttribute("jpegPhoto", {"kept"})});
    const qint64 userId = m_engine->userEngine()->findUserByUserName(QStringLiteral("gwen")).userId();
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const LogCapture log;
        sync(QStringLiteral("gwen"), {directoryAttribute("jpegPhoto", {step.picture})});
        EXPECT_EQ(log.count(refusal), step.refusals) << log.messages().join(QLatin1Char('\n')).toStdString();
        // The refusal is logged as a warning, and no step logs anything critical.
        EXPECT_EQ(log.contains(QtWarningMsg, refusal), step.refusals > 0);
        for (const LogCapture::Entry &entry : log.entries()) {
            EXPECT_NE(entry.type, QtCriticalMsg) << entry.message.toStdString();
        }
        EXPECT_EQ(m_engine->userPictureEngine()->findUserPictureByUserId(userId).imageData(), step.stored);
    }
}

TEST_F(DirectoryServerUserSynchronizerUtilTest, SearchesTheNamingAttributeThenTheMappedOnesByKey)
{
    // The naming attribute uid comes first, then the attributes of the default mapping (with
    // jpegPhoto for the picture) in the order of their keys.
    EXPECT_EQ(DirectoryServerUserSynchronizerUtil::searchAttributes(m_engine.get()),
              QStringList({"uid", "givenName", "initials", "sn", "displayName", "title", "department", "telephoneNumber",
                           "mail", "streetAddress", "jpegPhoto"}));
}

} // namespace directory_server_user_synchronizer_util_test
