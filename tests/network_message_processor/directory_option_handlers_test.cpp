/*
 * Tests the handlers that read and store the directory server options, each request being asked as
 * the user kAdmin. A local QTcpServer stands in for the directory and never answers; counting the
 * connections queued on it shows whether storing options started a synchronisation run. The tests
 * check that reads hide the administrator password, that the stored password changes only when the
 * request sets the change flag, that resending unchanged options stores nothing and starts no run,
 * and that an unreadable record is refused.
 */
#include "client_server_protocol/administration_and_options/directory_server_options_request.h"
#include "client_server_protocol/administration_and_options/directory_server_options_response.h"
#include "client_server_protocol/administration_and_options/set_directory_server_options_request.h"
#include "directory_test_support.h"
#include "engine/events/engine_event.h"
#include "handler_test_support.h"
#include "qstring_printer.h"

#include <QtNetwork/QTcpServer>

namespace directory_option_handlers_test {

using namespace client_server_protocol;

// Copies every field of o except the administrator password, which it replaces, for setting or
// blanking a password.
DirectoryServerOptions withAdminPassword(const DirectoryServerOptions &o, const QString &adminPassword)
{
    return DirectoryServerOptions(o.isDirectoryServerEnabled(), o.hostPort(), o.isSslEnabled(), o.adminDn(),
                                  adminPassword, o.baseDnForUserAuth(), o.attrNameForUserAuth(), o.isUserSyncEnabled(),
                                  o.userSyncIntervalInMillis(), o.fieldMapping());
}

class DirectoryOptionHandlersTest : public handler_test::HandlerFixture
{
protected:
    // User id of every request asked here; SetUp creates the user with this id before any request.
    static constexpr qint64 kAdmin = 3;

    void SetUp() override
    {
        HandlerFixture::SetUp();
        createUser(kAdmin, QStringLiteral("carol"), QStringLiteral("pw"), UserStatus::Active, true);
        // Listens on a free localhost port, which the tests use as the directory's port.
        ASSERT_TRUE(m_directory.listen(QHostAddress::LocalHost));
        ASSERT_TRUE(waitUntilFirstDirectorySyncRan());
    }

    DirectoryServerOptions read()
    {
        // A failed read has already been reported as a failure, so returning default options only
        // lets the test go on.
        const auto response = ask<DirectoryServerOptionsResponse>(DirectoryServerOptionsRequest(1), kAdmin);
        EXPECT_TRUE(response && response->error().errorCode() == ResponseErrorCode::NoError);
        return response ? response->directoryServerOptions() : DirectoryServerOptions();
    }

    ResponseError set(const DirectoryServerOptions &options, bool changeAdminPassword)
    {
        const auto response = ask<Response>(SetDirectoryServerOptionsRequest(2, options, changeAdminPassword), kAdmin);
        // A missing response turns into an error with its own text, so checking its error code
        // still fails visibly.
        return response ? response->error() : ResponseError(QStringLiteral("no response"));
    }

    // Connections the synchroniser opened to the fake directory since the last call.
    int takeConnections()
    {
        // The 300 ms wait lets the synchroniser's connection attempts arrive; deleting every
        // queued socket empties the queue, so the next call counts only new ones.
        QTest::qWait(300);
        int count = 0;
        while (QTcpSocket *socket = m_directory.nextPendingConnection()) {
            delete socket;
            ++count;
        }
        return count;
    }

    QTcpServer m_directory;
};

TEST_F(DirectoryOptionHandlersTest, AReadAnswersTheDefaultsOrTheStoredOptionsWithoutThePassword)
{
    const DirectoryServerOptions defaults = read();
    EXPECT_FALSE(defaults.isDirectoryServerEnabled());
    // With nothing stored, a read answers the defaults: disabled, port 636, SSL on, sync on, an
    // interval of 3600000 ms.
    EXPECT_EQ(defaults.hostPort().port(), 636);
    EXPECT_TRUE(defaults.isSslEnabled());
    EXPECT_TRUE(defaults.isUserSyncEnabled());
    EXPECT_EQ(defaults.userSyncIntervalInMillis(), 3600000);

    const DirectoryServerOptions stored = withAdminPassword(directory_test::options(m_directory.serverPort()), "stored-pw");
    properties()->setDirectoryServerOptions(stored);
    const DirectoryServerOptions answered = read();
    EXPECT_TRUE(answered.adminPassword().isEmpty());
    // Comparing the serialised bytes checks every field: apart from the blank password, the answer
    // is exactly what was stored.
    EXPECT_EQ(answered.toByteArray(), withAdminPassword(stored, QString()).toByteArray());
}

TEST_F(DirectoryOptionHandlersTest, TheStoredPasswordChangesOnlyWhenTheRequestAsks)
{
    const DirectoryServerOptions base = directory_test::options(m_directory.serverPort(), false);
    struct Case
    {
        const char *label;
        QString sentPassword;
        bool changeAdminPassword;
        QString storedAfter;
    };
    const QList<Case> cases = {
        {"no flag, empty", "", false, "stored-pw"},
        {"no flag, another", "other-pw", false, "stored-pw"},
        {"flag, another", "other-pw", true, "other-pw"},
        {"flag, empty clears it", "", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts again from the password "stored-pw", so cases do not depend on each
        // other.
        properties()->setDirectoryServerOptions(withAdminPassword(base, "stored-pw"));
        // Another base DN, so every request also changes something else.
        const DirectoryServerOptions sent(base.isDirectoryServerEnabled(), base.hostPort(), base.isSslEnabled(),
                                          base.adminDn(), c.sentPassword, QStringLiteral("ou=other"),
                                          base.attrNameForUserAuth(), base.isUserSyncEnabled(),
                                          base.userSyncIntervalInMillis(), base.fieldMapping());
        EXPECT_EQ(set(sent, c.changeAdminPassword).errorCode(), ResponseErrorCode::NoError);
        const DirectoryServerOptions stored = properties()->directoryServerOptions();
        EXPECT_EQ(stored.adminPassword(), c.storedAfter);
        // The new base DN is stored in every case, so the request was applied even when the
        // password was kept.
        EXPECT_EQ(stored.baseDnForUserAuth(), QStringLiteral("ou=other"));
    }
}

TEST_F(DirectoryOptionHandlersTest, UnchangedOptionsStoreNothingAndStartNoRun)
{
    properties()->setDirectoryServerOptions(
        withAdminPassword(directory_test::options(m_directory.serverPort()), "stored-pw"));
    // Storing options directly through the properties starts one run, which shows as one
    // connection.
    EXPECT_EQ(takeConnections(), 1);

    int events = 0;
    QObject::connect(m_engine.get(), &Engine::engineEvent, m_server.get(), [&](const EngineEvent &) { ++events; });
    // Sending back what a read answered, with its blank password and no flag, counts as unchanged:
    // no engine event, no connection, and the stored password stays.
    EXPECT_EQ(set(read(), false).errorCode(), ResponseErrorCode::NoError);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(takeConnections(), 0);
    EXPECT_EQ(properties()->directoryServerOptions().adminPassword(), QStringLiteral("stored-pw"));

    // A change is stored and starts a run at once.
    const DirectoryServerOptions read2 = read();
    // Only the interval differs (5000 ms), and the blank password is again ignored because the
    // flag is false.
    const DirectoryServerOptions changed(read2.isDirectoryServerEnabled(), read2.hostPort(), read2.isSslEnabled(),
                                         read2.adminDn(), QString(), read2.baseDnForUserAuth(),
                                         read2.attrNameForUserAuth(), read2.isUserSyncEnabled(), 5000,
                                         read2.fieldMapping());
    EXPECT_EQ(set(changed, false).errorCode(), ResponseErrorCode::NoError);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(takeConnections(), 1);
}

TEST_F(DirectoryOptionHandlersTest, AnUnreadableRecordIsRefusedAndNothingStored)
{
    properties()->setDirectoryServerOptions(withAdminPassword(directory_test::options(m_directory.serverPort(), false), "pw"));
    const QByteArray before = properties()->directoryServerOptions().toByteArray();
    // Default-constructed options sent with the flag are refused with CommonError and an error
    // text, and the stored bytes stay exactly as before.
    const ResponseError error = set(DirectoryServerOptions(), true);
    EXPECT_EQ(error.errorCode(), ResponseErrorCode::CommonError);
    EXPECT_FALSE(error.errorText().isEmpty());
    EXPECT_EQ(properties()->directoryServerOptions().toByteArray(), before);
}

} // namespace directory_option_handlers_test
