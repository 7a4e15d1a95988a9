#pragma once

#include <QtCore/QString>

#include "client_server_protocol/core/network_message.h"
#include "persistent_data_entities/intercom/user_intercom_summary.h"

namespace client_server_protocol {

// A user's intercom state changed: the summary merged over all of the user's
// sessions, sent to the users who share a room with the user.
//
// Arguments: one summary group: Int64 user id, then the listen, talk,
// watch-video and stream-video room ids as four Int64List, each ascending.
class UserIntercomSummaryUpdatedEvent : public NetworkMessage
{
public:
    // The null event: a null summary, written as user 0 and four empty lists.
    UserIntercomSummaryUpdatedEvent();
    explicit UserIntercomSummaryUpdatedEvent(const UserIntercomSummary &userIntercomSummary);

    const UserIntercomSummary &userIntercomSummary() const { return m_userIntercomSummary; }

    // Sequential reader; the five elements are required, further ones are
    // ignored. A missing or mistyped element logs "Wrong args:" at critical
    // level and gives the null event. Room ids are sorted with repeats
    // dropped.
    static UserIntercomSummaryUpdatedEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    UserIntercomSummary m_userIntercomSummary;
};

} // namespace client_server_protocol
