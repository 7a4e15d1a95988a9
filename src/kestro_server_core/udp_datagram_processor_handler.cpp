/*
 * Forwards session state and room memberships from the main thread to the UDP datagram processor.
 * Each session pool signal maps onto one processor call keyed by the session id. Engine membership
 * events go through onMembershipChanged instead. It either reloads at once or, while the
 * single-shot timer runs, only marks a reload due, which onReloadTimeout then performs. The
 * constructor reloads before connecting anything, so the processor holds every membership before
 * the first session or event arrives.
 */
#include "kestro_server_core/udp_datagram_processor_handler.h"

#include "engine/engine.h"
#include "engine/events/engine_event.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "qtaux/qtaux_core/timers/green_timer.h"
#include "udp_datagram_processor/udp_datagram_processor.h"

#include <algorithm>

UdpDatagramProcessorHandler::UdpDatagramProcessorHandler(UdpDatagramProcessor *processor, KestroServer *server)
    : QObject(server)
    , m_processor(processor)
    , m_server(server)
    , m_reloadTimer(new GreenTimer(this))
{
    // Single-shot: only a reload restarts the timer, so it measures the quiet spell after the last
    // reload rather than ticking on its own.
    m_reloadTimer->setSingleShot(true);
    connect(m_reloadTimer, &GreenTimer::timeout, this, &UdpDatagramProcessorHandler::onReloadTimeout);
    // This first reload also starts the timer, so membership changes in the first interval are
    // already coalesced.
    reloadUserToRoomRelations();
    UserSessionPool *pool = server->userSessionPool();
    // Sessions already in the pool when the handler is built are not replayed; only those created
    // afterwards get a UDP connection here.
    connect(pool, &UserSessionPool::userSessionCreated, this, &UdpDatagramProcessorHandler::onUserSessionCreated);
    // Its datagrams stop at the end, not when it goes a moment later.
    connect(pool, &UserSessionPool::userSessionEnded, this, &UdpDatagramProcessorHandler::onUserSessionEnded);
    connect(pool, &UserSessionPool::userSessionUserIntercomSummaryChanged, this,
            &UdpDatagramProcessorHandler::onUserSessionUserIntercomSummaryChanged);
    connect(pool, &UserSessionPool::userSessionClientSettingsChanged, this,
            &UdpDatagramProcessorHandler::onUserSessionClientSettingsChanged);
    connect(pool, &UserSessionPool::userSessionUdpCryptKeyChanged, this,
            &UdpDatagramProcessorHandler::onUserSessionUdpCryptKeyChanged);
    connect(server->engine(), &Engine::engineEvent, this, &UdpDatagramProcessorHandler::onEngineEvent);
}

void UdpDatagramProcessorHandler::reloadUserToRoomRelations()
{
    // The whole table is read every time, never a delta, so a reload also covers changes whose
    // events never arrived.
    const UserToRoomRelationSet relations =
        m_server->engine()->userToRoomRelationEngine()->selectAllUserToRoomRelations();
    m_processor->setUserToRoomRelations(relations);
    // Cleared before the timer check: a change arriving after this point sets it again and is
    // served at the next timeout.
    m_isReloadDue = false;
    ++m_reloadCount;
    // A reload from onReloadTimeout runs after the timer fired, so the timer is inactive and the
    // interval starts again. A direct call while the timer runs keeps the current deadline.
    if (m_reloadTimer->isActive()) {
        return;
    }
    // Integer division then clamp. Example: 120000 memberships give 120 ms; 10000 give 10, raised
    // to 50; 5000000 give 5000, capped at 1000.
    m_reloadTimer->start(std::clamp(qint64(relations.size()) / kMembershipsPerIntervalMillisecond,
                                    kMinReloadIntervalMillis, kMaxReloadIntervalMillis));
}

void UdpDatagramProcessorHandler::onMembershipChanged()
{
    if (m_reloadTimer->isActive()) {
        m_isReloadDue = true;
    } else {
        reloadUserToRoomRelations();
    }
}

void UdpDatagramProcessorHandler::onReloadTimeout()
{
    // With no change during the interval nothing is reloaded and the timer stays stopped, so the
    // next change reloads at once.
    if (m_isReloadDue) {
        reloadUserToRoomRelations();
    }
}

void UdpDatagramProcessorHandler::onUserSessionCreated(UserSession *userSession)
{
    // The session id passed here is the key of every later processor call for this session.
    m_processor->createUdpConnection(userSession->userId(), userSession->userSessionId(),
                                     userSession->userSessionIdHash());
    // A session made with its state already set (a restored one) brings it along.
    if (!userSession->udpCryptKey().isEmpty()) {
        m_processor->setUdpCryptKey(userSession->userSessionId(), userSession->udpCryptKey());
    }
    // Summary and echo flag are sent even when they hold defaults, so the processor's record has
    // every field from the start.
    m_processor->setUserIntercomSummary(userSession->userSessionId(), userSession->userIntercomSummary());
    m_processor->setVoiceEchoEnabled(userSession->userSessionId(),
                                     userSession->userSessionSettings().isVoiceEchoEnabled());
}

void UdpDatagramProcessorHandler::onUserSessionEnded(UserSession *userSession)
{
    // Removed by the same session id used at creation; the user id plays no part here.
    m_processor->deleteUdpConnectionByUserSessionId(userSession->userSessionId());
}

void UdpDatagramProcessorHandler::onUserSessionUserIntercomSummaryChanged(UserSession *userSession)
{
    m_processor->setUserIntercomSummary(userSession->userSessionId(), userSession->userIntercomSummary());
}

void UdpDatagramProcessorHandler::onUserSessionClientSettingsChanged(UserSession *userSession)
{
    m_processor->setVoiceEchoEnabled(userSession->userSessionId(),
                                     userSession->userSessionSettings().isVoiceEchoEnabled());
}

void UdpDatagramProcessorHandler::onUserSessionUdpCryptKeyChanged(UserSession *userSession)
{
    m_processor->setUdpCryptKey(userSession->userSessionId(), userSession->udpCryptKey());
}

void UdpDatagramProcessorHandler::onEngineEvent(const EngineEvent &event)
{
    // All three membership event types lead to the same full reload; the event's own details are
    // not used.
    switch (event.type().value()) {
    case EngineEventType::UserToRoomRelationCreatedEngineEvent:
    case EngineEventType::UserToRoomRelationUpdatedEngineEvent:
    case EngineEventType::UserToRoomRelationDeletedEngineEvent:
        onMembershipChanged();
        break;
    // Every other engine event is ignored here.
    default:
        break;
    }
}
