/*
 * Narrows each of a user's four intercom room lists to the rooms where the matching watcher grants
 * him that action. One temporary watcher is built per distinct granted room id in each list. The
 * lists are filtered independently, so a room may stay in one list and leave another.
 */
#include "permission_watchers/calls_and_intercom/filter_user_intercom_summary_by_permissions.h"

#include "permission_watchers/calls_and_intercom/intercom_listen_permission_watcher.h"
#include "permission_watchers/calls_and_intercom/intercom_stream_video_permission_watcher.h"
#include "permission_watchers/calls_and_intercom/intercom_talk_permission_watcher.h"
#include "permission_watchers/calls_and_intercom/intercom_watch_video_permission_watcher.h"

#include <algorithm>

namespace {

template <typename Watcher>
IntercomPeers intercomSummaryFilterPermitted(const IntercomPeers &peers, qint64 userId, Engine *engine)
{
    QList<qint64> permitted;
    for (const qint64 roomId : peers.roomIds()) {
        // permitted stays sorted, so one binary search finds both a duplicate and the insertion
        // point. Example: ids [9, 4, 9] give [9], then 4 goes in front to make [4, 9], then the
        // second 9 is found and skipped without building another watcher.
        const auto position = std::lower_bound(permitted.begin(), permitted.end(), roomId);
        if (position != permitted.end() && *position == roomId) {
            continue;
        }
        // A refused room is not recorded, so a later duplicate of it is checked again.
        if (Watcher(roomId, userId, engine, nullptr).permission().isGranted()) {
            permitted.insert(position, roomId);
        }
    }
    return IntercomPeers(permitted);
}

} // namespace

UserIntercomSummary filterUserIntercomSummaryByPermissions(const UserIntercomSummary &summary, Engine *engine)
{
    if (summary.isNull()) {
        return UserIntercomSummary();
    }
    const qint64 userId = summary.userId();
    return UserIntercomSummary(
        userId,
        intercomSummaryFilterPermitted<IntercomListenPermissionWatcher>(summary.peersToReceiveAudioFrom(), userId,
                                                                        engine),
        intercomSummaryFilterPermitted<IntercomTalkPermissionWatcher>(summary.peersToStreamAudioTo(), userId, engine),
        intercomSummaryFilterPermitted<IntercomWatchVideoPermissionWatcher>(summary.peersToReceiveCameraFrom(), userId,
                                                                            engine),
        intercomSummaryFilterPermitted<IntercomStreamVideoPermissionWatcher>(summary.peersToStreamCameraTo(), userId,
                                                                             engine));
}
