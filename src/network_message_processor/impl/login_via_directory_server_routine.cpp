/*
 * Drives a directory-server login as a chain of Qt signal callbacks: start opens an administrator
 * session, its Bound state triggers searchUser, the finished search opens a second session bound
 * as the found entry with the sent password, and that session's Bound state hands over to
 * syncUserAndLogInLocally. Every exit goes through end, which sets m_isEnded, cuts the engine
 * connection and schedules deleteLater, so each slot first checks m_isEnded and the pointer it
 * relies on. m_server is a QPointer: if the server goes mid-login, a slot calls end and nothing is
 * emitted.
 */
#include "network_message_processor/impl/login_via_directory_server_routine.h"

#include "engine/engine.h"
#include "engine/events/server_property_changed_engine_event.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/directory_server_session.h"
#include "kestro_server_core/directory_server_user_synchronizer_util.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "network_message_processor/impl/login_via_local_database_routine.h"
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "persistent_data_entities/server_property/server_property.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_interface/storage_exception.h"
#include "x500_kit/ldap/ldap_client.h"
#include "x500_kit/ldap/ldap_search_equality_match_filter.h"
#include "x500_kit/ldap/ldap_search_results.h"

#include <QtCore/QDebug>

#include <optional>

namespace network_message_processor_impl {

namespace {

// The search's own time limit, in seconds.
constexpr qint32 kLoginSearchTimeLimitSeconds = 8;

} // namespace

LoginViaDirectoryServerRoutine::LoginViaDirectoryServerRoutine(
    const client_server_protocol::LoginRequest &loginRequest, KestroServer *server)
    : QObject(nullptr)
    , m_loginRequest(loginRequest)
    , m_server(server)
{
    // Made before start, so options stored even before start is called still end the routine
    // through onEngineEvent.
    connect(server->engine(), &Engine::engineEvent, this, &LoginViaDirectoryServerRoutine::onEngineEvent);
}

LoginViaDirectoryServerRoutine::~LoginViaDirectoryServerRoutine() = default;

void LoginViaDirectoryServerRoutine::start()
{
    // Directories take a bind without a password as anonymous and let it
    // succeed, whoever the DN names.
    if (m_loginRequest.password().isEmpty()) {
        finish(LoginResponseStatus::DirectoryServerInvalidCredentialsError);
        return;
    }
    Engine *engine = m_server->engine();
    const DirectoryServerOptions options = engine->serverPropertyEngine()->directoryServerOptions();
    // The session is parented to this routine, so the deleteLater in end destroys it along with
    // the routine.
    m_adminSession = new DirectoryServerSession(engine, options.adminDn(), options.adminPassword(), this);
    // Only state changes move the login on; nothing is searched until the client reports Bound.
    connect(m_adminSession->client(), &LdapClient::stateChanged, this,
            &LoginViaDirectoryServerRoutine::onDirectoryServerAdminSessionStateChanged);
}

bool LoginViaDirectoryServerRoutine::end()
{
    // Returns false on every call after the first, so finish and syncUserAndLogInLocally emit at
    // most once, however many slots reach it.
    if (m_isEnded) {
        return false;
    }
    m_isEnded = true;
    if (m_server) {
        // Disconnects every engine signal connected to this object; when the server is already
        // gone there is nothing to cut.
        m_server->engine()->disconnect(this);
    }
    deleteLater();
    return true;
}

void LoginViaDirectoryServerRoutine::finish(LoginResponseStatus status)
{
    if (!end()) {
        return;
    }
    // Guarded because the empty-password path in start reaches here without touching m_server;
    // with no server the response reports cloud mode as off.
    const bool isCloudModeEnabled = m_server && m_server->settings().isCloudModeEnabled();
    emit done(client_server_protocol::LoginResponse(m_loginRequest.requestId(), status, QByteArray(), -1,
                                                    isCloudModeEnabled),
              nullptr);
}

void LoginViaDirectoryServerRoutine::onEngineEvent(const EngineEvent &event)
{
    // A state or engine event can still arrive after end while deleteLater is pending; it is
    // ignored here.
    if (m_isEnded || event.type() != EngineEventType::ServerPropertyChangedEngineEvent) {
        return;
    }
    const auto &changed = static_cast<const ServerPropertyChangedEngineEvent &>(event);
    // Only the type is checked, so storing the options at all aborts the login, even with
    // unchanged values.
    if (changed.serverProperty().type() == ServerPropertyType::DirectoryServerOptions) {
        finish(LoginResponseStatus::DirectoryServerUnavailableError);
    }
}

void LoginViaDirectoryServerRoutine::onDirectoryServerAdminSessionStateChanged()
{
    // Same guard as the other slots: after end, or before the session exists, a state change does
    // nothing.
    if (m_isEnded || !m_adminSession) {
        return;
    }
    if (!m_server) {
        end();
        return;
    }
    switch (m_adminSession->client()->state()) {
    case LdapClient::Disconnected:
    case LdapClient::Error:
        finish(LoginResponseStatus::DirectoryServerUnavailableError);
        break;
    case LdapClient::BindFailed:
        finish(LoginResponseStatus::DirectoryServerMisconfigurationError);
        break;
    // Connected is an intermediate state; only Bound moves on.
    case LdapClient::Connected:
        break;
    case LdapClient::Bound:
        // searchUser refuses to run twice, so a second Bound does not start another search.
        searchUser();
        break;
    }
}

void LoginViaDirectoryServerRoutine::searchUser()
{
    // m_searchResults is a QPointer, so this also stops a second search after the results object
    // was deleted.
    if (m_searchResults) {
        return;
    }
    Engine *engine = m_server->engine();
    const DirectoryServerOptions options = engine->serverPropertyEngine()->directoryServerOptions();
    // The filter matches the configured attribute against the user name exactly as sent, before
    // any lower-casing: attribute uid and name Alex search uid=Alex.
    const LdapSearchParameters parameters(
        options.baseDnForUserAuth(), LdapSearchParameters::WholeSubtree, LdapSearchParameters::DerefAlways, 0,
        kLoginSearchTimeLimitSeconds, false,
        std::make_shared<LdapSearchEqualityMatchFilter>(options.attrNameForUserAuth(),
                                                        LdapAttributeValue(m_loginRequest.userName())),
        DirectoryServerUserSynchronizerUtil::searchAttributes(engine));
    // A null result means the search could not be issued; otherwise the login continues only
    // through the results' stateChanged.
    m_searchResults = m_adminSession->client()->search(parameters);
    if (!m_searchResults) {
        finish(LoginResponseStatus::DirectoryServerUserSearchError);
        return;
    }
    connect(m_searchResults, &LdapSearchResults::stateChanged, this,
            &LoginViaDirectoryServerRoutine::onDirectoryServerUserSearchResultsStateChanged);
}

QString LoginViaDirectoryServerRoutine::searchQueryText() const
{
    // Used only for log lines; empty once the server is gone.
    if (!m_server) {
        return QString();
    }
    return m_server->engine()->serverPropertyEngine()->directoryServerOptions().attrNameForUserAuth()
           + QLatin1Char('=') + m_loginRequest.userName();
}

void LoginViaDirectoryServerRoutine::onDirectoryServerUserSearchResultsStateChanged()
{
    // A set m_userSession means this search was already handled, so later state changes of the
    // same search are ignored.
    if (m_isEnded || !m_searchResults || m_userSession) {
        return;
    }
    if (!m_server) {
        end();
        return;
    }
    const LdapSearchResults::State state = m_searchResults->state();
    if (state == LdapSearchResults::InProgress) {
        return;
    }
    // A search the directory ended with an error code but answered in full
    // (a time or size limit, a wrong base DN) still tells what it found.
    if (state == LdapSearchResults::Failed && m_searchResults->result().isNull()) {
        qDebug() << "Directory Server search failure, search query: " << searchQueryText();
        finish(LoginResponseStatus::DirectoryServerUserSearchError);
        return;
    }
    const QList<LdapSearchResultEntry> &entries = m_searchResults->entries();
    if (entries.isEmpty()) {
        qDebug() << "Directory Server search empty, search query: " << searchQueryText();
        finish(LoginResponseStatus::NoSuchUserError);
        return;
    }
    // Only a single entry gives the DN the user bind can use.
    if (entries.size() > 1) {
        qDebug() << "Directory Server search found duplicates, search query: " << searchQueryText();
        finish(LoginResponseStatus::DirectoryServerDuplicateUsersError);
        return;
    }
    // A second session binds as the found entry's DN with the user's own password; whether it
    // reaches Bound or BindFailed decides the credentials.
    m_userSession = new DirectoryServerSession(m_server->engine(), entries.first().objectName(),
                                               m_loginRequest.password(), this);
    // The entry's attributes are kept on the session, so the sync step reads them later through
    // m_userSession.
    m_userSession->setUserAttributes(entries.first().attributes());
    connect(m_userSession->client(), &LdapClient::stateChanged, this,
            &LoginViaDirectoryServerRoutine::onDirectoryServerUserSessionStateChanged);
}

void LoginViaDirectoryServerRoutine::onDirectoryServerUserSessionStateChanged()
{
    if (m_isEnded || !m_userSession) {
        return;
    }
    if (!m_server) {
        end();
        return;
    }
    switch (m_userSession->client()->state()) {
    case LdapClient::Disconnected:
    case LdapClient::Error:
        finish(LoginResponseStatus::DirectoryServerUnavailableError);
        break;
    case LdapClient::BindFailed:
        finish(LoginResponseStatus::DirectoryServerInvalidCredentialsError);
        break;
    case LdapClient::Connected:
        break;
    case LdapClient::Bound:
        syncUserAndLogInLocally();
        break;
    }
}

void LoginViaDirectoryServerRoutine::syncUserAndLogInLocally()
{
    // The routine ends before the synchronous work below, so a state change emitted during it
    // finds m_isEnded set; the object itself lives until deleteLater runs, so m_userSession and
    // m_loginRequest stay usable.
    KestroServer *server = m_server;
    if (!end()) {
        return;
    }
    // The directory's names are stored lower-cased: "Alex" logs in as "alex".
    const QString userName = m_loginRequest.userName().toLower();
    // Only the name differs from the original request; password, client type, device token and
    // signing flag pass through unchanged.
    const client_server_protocol::LoginRequest localRequest(
        m_loginRequest.requestId(), userName, m_loginRequest.password(), m_loginRequest.clientType(),
        m_loginRequest.clientDeviceToken(), m_loginRequest.isClientSignedByProductionCertificate());
    bool isUserNameSupported = true;
    std::optional<client_server_protocol::LoginResponse> response;
    UserSession *session = nullptr;
    try {
        // Sync and local login run inside one engine operation, and a StorageException from either
        // reaches the catch below.
        server->engine()->runOperation([&] {
            DirectoryServerUserSynchronizerUtil util(server->engine(), userName,
                                                     User::hashPassword(m_loginRequest.password()),
                                                     m_userSession->userAttributes());
            // false means the lower-cased name fails the user-name rules, and no local login is
            // attempted.
            if (!util.sync()) {
                isUserNameSupported = false;
                return;
            }
            // Looks up the lower-cased name just written, so the local password check compares
            // against the hash the sync stored.
            auto *localRoutine = new LoginViaLocalDatabaseRoutine(localRequest, server);
            // The local routine emits done before startAndDeleteLater returns, so the lambda can
            // capture locals by reference; disconnecting right after keeps any later emission from
            // writing into these stack variables.
            connect(localRoutine, &LoginViaLocalDatabaseRoutine::done, this,
                    [&](const client_server_protocol::LoginResponse &loginResponse, UserSession *userSession) {
                        response = loginResponse;
                        session = userSession;
                    });
            localRoutine->startAndDeleteLater();
            localRoutine->disconnect(this);
        });
    } catch (const StorageException &exception) {
        qCritical() << "Directory login failed in the storage:" << exception.toString();
        emit storageFailed();
        return;
    }
    if (!isUserNameSupported) {
        emit done(client_server_protocol::LoginResponse(m_loginRequest.requestId(),
                                                        LoginResponseStatus::DirectoryServerUnsupportedUserNameError,
                                                        QByteArray(), -1, server->settings().isCloudModeEnabled()),
                  nullptr);
        return;
    }
    if (response) {
        emit done(*response, session);
    } else {
        emit storageFailed();
    }
}

} // namespace network_message_processor_impl
