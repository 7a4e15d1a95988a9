/*
 * Mirrors directory users into the user store. Each run drops any previous session and opens a new
 * one bound as the configured admin. Once bound, it searches the user base for entries that carry
 * the naming attribute, then imports them, and after a complete search suspends directory users no
 * longer found. Runs happen on the first event-loop turn, on every change of
 * DirectoryServerOptions, and when the interval timer fires. The session and the search results
 * are shared state that discardDirectoryServerSession tears down before any new run.
 */
#include "kestro_server_core/directory_server_synchronizer.h"

#include "engine/engine.h"
#include "engine/events/server_property_changed_engine_event.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/directory_server_session.h"
#include "kestro_server_core/directory_server_user_synchronizer_util.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "persistent_data_entities/server_property/server_property.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"
#include "qtaux/qtaux_core/random/random_util.h"
#include "qtaux/qtaux_core/timers/green_timer.h"
#include "storage/storage_interface/storage_exception.h"
#include "x500_kit/ldap/ldap_client.h"
#include "x500_kit/ldap/ldap_search_present_filter.h"
#include "x500_kit/ldap/ldap_search_results.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QMap>

#include <algorithm>

DirectoryServerSynchronizer::DirectoryServerSynchronizer(Engine *engine, KestroServer *server)
    : QObject(server)
    , m_engine(engine)
    , m_runTimer(new GreenTimer(this))
{
    connect(m_engine, &Engine::engineEvent, this, &DirectoryServerSynchronizer::onEngineEvent);
    m_runTimer->setSingleShot(true);
    connect(m_runTimer, &GreenTimer::timeout, this, &DirectoryServerSynchronizer::synchronize);

    // A zero-interval single-shot timer moves the first run out of the constructor to the first
    // event-loop turn; it deletes itself after firing once.
    auto *firstRunTimer = new GreenTimer(this);
    firstRunTimer->setSingleShot(true);
    firstRunTimer->setInterval(0);
    connect(firstRunTimer, &GreenTimer::timeout, this, [this, firstRunTimer] {
        synchronize();
        firstRunTimer->deleteLater();
    });
    firstRunTimer->start();
}

DirectoryServerSynchronizer::~DirectoryServerSynchronizer() = default;

void DirectoryServerSynchronizer::onEngineEvent(const EngineEvent &event)
{
    if (event.type() != EngineEventType::ServerPropertyChangedEngineEvent) {
        return;
    }
    const auto &changed = static_cast<const ServerPropertyChangedEngineEvent &>(event);
    // Only the directory options trigger a run, and that run also restarts the interval.
    if (changed.serverProperty().type() == ServerPropertyType::DirectoryServerOptions) {
        synchronize();
    }
}

void DirectoryServerSynchronizer::synchronize()
{
    // A run started by an options change cancels any search still in flight, along with its
    // pending results.
    m_runTimer->stop();
    discardDirectoryServerSession();
    const DirectoryServerOptions options = m_engine->serverPropertyEngine()->directoryServerOptions();
    // With the directory or the sync disabled, no session exists and no timer is armed, so runs
    // resume only on the next options change.
    if (!options.isDirectoryServerEnabled() || !options.isUserSyncEnabled()) {
        return;
    }
    m_session = new DirectoryServerSession(m_engine, options.adminDn(), options.adminPassword(), this);
    connect(m_session->client(), &LdapClient::stateChanged, this,
            &DirectoryServerSynchronizer::onDirectoryServerSessionStateChanged);
    // The interval is clamped from below and counts from the start of this run; when it fires,
    // synchronize drops this session even if its search has not finished.
    m_runTimer->start(std::max(options.userSyncIntervalInMillis(), kMinimumRunIntervalMs));
}

void DirectoryServerSynchronizer::discardDirectoryServerSession()
{
    if (!m_session) {
        return;
    }
    // Only this object's connections are cut, so no later state change reaches these slots; the
    // session's own slot stays connected.
    m_session->client()->disconnect(this);
    if (m_searchResults) {
        m_searchResults->disconnect(this);
    }
    // deleteLater, because this is usually reached from inside a signal of the client or the
    // results.
    m_session->deleteLater();
    m_session.clear();
    m_searchResults.clear();
}

void DirectoryServerSynchronizer::onDirectoryServerSessionStateChanged()
{
    // A signal that arrives after a discard finds no session and is ignored.
    if (!m_session) {
        return;
    }
    LdapClient *client = m_session->client();
    switch (client->state()) {
    case LdapClient::Disconnected:
    case LdapClient::BindFailed:
    case LdapClient::Error:
        discardDirectoryServerSession();
        break;
    case LdapClient::Connected:
        break;
    case LdapClient::Bound: {
        // Bound may be reported again; a search already under way is not started twice.
        if (m_searchResults) {
            break;
        }
        const DirectoryServerOptions options = m_engine->serverPropertyEngine()->directoryServerOptions();
        // Every entry at any depth under the base DN that has the naming attribute at all,
        // returning only the attributes the per-user sync reads.
        const LdapSearchParameters parameters(
            options.baseDnForUserAuth(), LdapSearchParameters::WholeSubtree, LdapSearchParameters::DerefAlways, 0,
            kSearchTimeLimitSeconds, false, std::make_shared<LdapSearchPresentFilter>(options.attrNameForUserAuth()),
            DirectoryServerUserSynchronizerUtil::searchAttributes(m_engine));
        m_searchResults = client->search(parameters);
        // A null results object means the search could not be sent; the session is dropped and the
        // next run retries.
        if (!m_searchResults) {
            discardDirectoryServerSession();
            break;
        }
        connect(m_searchResults, &LdapSearchResults::stateChanged, this,
                &DirectoryServerSynchronizer::onDirectoryServerUsersSearchResultsStateChanged);
        break;
    }
    }
}

void DirectoryServerSynchronizer::onDirectoryServerUsersSearchResultsStateChanged()
{
    // Kept in a local because discardDirectoryServerSession clears m_searchResults; the object
    // itself lives on until its deferred deletion.
    const QPointer<LdapSearchResults> results = m_searchResults;
    if (!m_session || !results || results->state() == LdapSearchResults::InProgress) {
        return;
    }
    // The results are the session's grandchildren and live until the next turn.
    discardDirectoryServerSession();
    // Only a Done search counts as complete and allows suspensions.
    if (results->state() == LdapSearchResults::Done) {
        importEntries(*results, true);
        return;
    }
    if (results->result().isNull()) {
        qDebug() << "Directory Server search failure";
        return;
    }
    // The directory ended the search with an error (a limit, a wrong base DN):
    // the entries received are imported, but they are not the whole directory.
    qWarning() << "Directory Server search incomplete, nobody is suspended:" << results->result().toString();
    importEntries(*results, false);
}

void DirectoryServerSynchronizer::importEntries(const LdapSearchResults &results, bool isSearchComplete)
{
    const QString namingAttribute = m_engine->serverPropertyEngine()->directoryServerOptions().attrNameForUserAuth();
    QMap<QString, QList<LdapAttribute>> entriesByUserName;
    // Entries are keyed by the lower-cased first value of the naming attribute, and the first one
    // wins. With "Alice" and then "alice", the second is logged and skipped.
    for (const LdapSearchResultEntry &entry : results.entries()) {
        // Built with an empty name and hash only to read attributes of the entry.
        const DirectoryServerUserSynchronizerUtil entryReader(m_engine, QString(), QString(), entry.attributes());
        const LdapAttribute naming = entryReader.attribute(namingAttribute);
        if (naming.values().isEmpty()) {
            continue;
        }
        const QString userName = naming.values().first().toString().toLower();
        if (entriesByUserName.contains(userName)) {
            qWarning() << "Found duplicate userName records when synchronizing Directory Users, "
                       << " probably you have two or more Directory Users with different letters case, "
                       << " Kestro lower-cases all User names, duplicate userName : " << userName;
            continue;
        }
        entriesByUserName.insert(userName, entry.attributes());
    }

    UserEngine *userEngine = m_engine->userEngine();
    for (auto it = entriesByUserName.cbegin(); it != entriesByUserName.cend(); ++it) {
        // Each user is synced in its own operation, so a storage failure on one is logged and the
        // others still run.
        runStep("synchronizing a Directory User", [&] {
            const User stored = userEngine->findUserByUserName(it.key());
            // A new user gets a password nobody knows until a directory login sets it.
            const QString passwordHash =
                stored.isNull() ? User::hashPassword(QString::fromLatin1(RandomUtil::randomBytes(16).toHex().toUpper()))
                                : stored.passwordHash();
            DirectoryServerUserSynchronizerUtil(m_engine, it.key(), passwordHash, it.value()).sync();
        });
    }

    if (!isSearchComplete) {
        return;
    }
    runStep("suspending Directory Users", [&] {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (const User &user : userEngine->selectAllUsers()) {
            // The stored name is matched exactly against the lower-cased keys.
            if (!user.properties().isUserFromDirectoryServer() || entriesByUserName.contains(user.userName())) {
                continue;
            }
            qInfo() << "Suspending User due to not being in Directory Server, userName: " << user.userName();
            UserProperties properties = user.properties();
            // With the flag cleared, later runs skip this user here.
            properties.setIsUserFromDirectoryServer(false);
            // All users suspended in one run share one last-modified time.
            userEngine->updateUser(User(user.userId(), user.userName(), user.passwordHash(), UserStatus::Suspended,
                                        user.isAdmin(), properties, user.createdUtcMillis(), now));
        }
    });
}

void DirectoryServerSynchronizer::runStep(const char *what, const std::function<void()> &step)
{
    // Only StorageException is caught; any other exception propagates to the caller.
    try {
        m_engine->runOperation(step);
    } catch (const StorageException &exception) {
        qCritical() << "Storage failure while" << what << exception.toString();
    }
}
