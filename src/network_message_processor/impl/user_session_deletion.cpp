#include "network_message_processor/impl/user_session_deletion.h"

#include "kestro_server_core/user_session.h"

#include <QtCore/QTimer>
#include <QtCore/QVariant>

namespace network_message_processor_impl {

namespace {

constexpr char kUserSessionDeletionScheduledProperty[] = "kestroUserSessionDeletionScheduled";

} // namespace

void scheduleUserSessionDeletion(UserSession *userSession)
{
    userSession->setProperty(kUserSessionDeletionScheduledProperty, true);
    // A timer, not a posted event: it fires after the commit timer of the
    // current pass, so the answers held until that commit reach the session's
    // connections before the session closes them.
    auto *timer = new QTimer(userSession);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, userSession, &QObject::deleteLater);
    timer->start(0);
}

bool isUserSessionDeletionScheduled(const UserSession *userSession)
{
    return userSession->property(kUserSessionDeletionScheduledProperty).toBool();
}

} // namespace network_message_processor_impl
