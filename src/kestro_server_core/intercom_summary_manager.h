#pragma once

#include "persistent_data_entities/intercom/user_intercom_summary.h"

#include <QtCore/QObject>
#include <QtCore/QtGlobal>

class KestroServer;
class UserSession;

// A user's intercom state as others see it: the union of the intercom
// summaries of the user's sessions. Announces it (UserIntercomSummaryUpdatedEvent)
// to the users sharing a room with the user whenever a session's summary
// changes, and empties a dying session's summary so its rooms leave the union.
// No state of its own; main thread only.
class IntercomSummaryManager : public QObject
{
    Q_OBJECT

public:
    // The server is the parent; its session pool must exist.
    explicit IntercomSummaryManager(KestroServer *server);
    ~IntercomSummaryManager() override;

    // Not null; each room list the ascending union over the user's sessions
    // (four empty lists for a user without sessions).
    UserIntercomSummary userIntercomSummary(qint64 userId) const;

public slots:
    void onUserSessionEnded(UserSession *userSession);
    void onUserSessionUserIntercomSummaryChanged(UserSession *userSession);

private:
    KestroServer *m_server;
};
