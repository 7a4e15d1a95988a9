#pragma once

#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/session/login_response_status.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class DirectoryServerSession;
class EngineEvent;
class KestroServer;
class LdapSearchResults;
class UserSession;

namespace network_message_processor_impl {

// Checks a login against the directory server, then logs in locally:
//   an empty password                                DirectoryServerInvalidCredentialsError
//                                                    (the directory is not contacted)
//   administrator connection lost or failed          DirectoryServerUnavailableError
//   administrator bind refused                       DirectoryServerMisconfigurationError
//   search lost or refused                           DirectoryServerUserSearchError
//   no entry / two or more entries                   NoSuchUserError / DirectoryServerDuplicateUsersError
//   user connection lost or failed                   DirectoryServerUnavailableError
//   user bind refused                                DirectoryServerInvalidCredentialsError
//   a lower-cased name the user-name rules refuse    DirectoryServerUnsupportedUserNameError
//   directory options stored during the login        DirectoryServerUnavailableError
// After the user's bind succeeds, the local user of the lower-cased name is
// created or updated from the entry with this password's hash, and the login
// ends as LoginViaLocalDatabaseRoutine ends for that name.
//
// Made without parent; start, then exactly one done (or storageFailed) comes
// later, and the routine deletes itself with both its directory sessions.
// Main thread only.
class LoginViaDirectoryServerRoutine : public QObject
{
    Q_OBJECT

public:
    LoginViaDirectoryServerRoutine(const client_server_protocol::LoginRequest &loginRequest, KestroServer *server);
    ~LoginViaDirectoryServerRoutine() override;

    void start();

signals:
    // Once; the session is null for a failure.
    void done(const client_server_protocol::LoginResponse &loginResponse, UserSession *userSessionOrNullptr);
    // Instead of done: the storage failed while the user was written; the
    // writes were rolled back and no session was made.
    void storageFailed();

public slots:
    void onDirectoryServerAdminSessionStateChanged();
    void onDirectoryServerUserSessionStateChanged();
    void onDirectoryServerUserSearchResultsStateChanged();
    void onEngineEvent(const EngineEvent &event);

private:
    void finish(LoginResponseStatus status);
    // Ends the routine: no further slot does anything.
    bool end();
    void searchUser();
    void syncUserAndLogInLocally();
    QString searchQueryText() const;

    const client_server_protocol::LoginRequest m_loginRequest;
    QPointer<KestroServer> m_server;
    DirectoryServerSession *m_adminSession = nullptr;
    DirectoryServerSession *m_userSession = nullptr;
    QPointer<LdapSearchResults> m_searchResults;
    bool m_isEnded = false;
};

} // namespace network_message_processor_impl
