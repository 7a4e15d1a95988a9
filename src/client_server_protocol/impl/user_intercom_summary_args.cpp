/*
 * Reads and writes a UserIntercomSummary as one user id followed by four room id sets, in a fixed
 * order that both directions share.
 */
#include "client_server_protocol/impl/user_intercom_summary_args.h"

#include "client_server_protocol/impl/id_set_args.h"

namespace client_server_protocol_impl {

UserIntercomSummary UserIntercomSummaryArgs::read(ArgReader *reader)
{
    const qint64 userId = reader->readInt64();
    const FlatSet<qint64> listen = IdSetArgs::read(reader);
    const FlatSet<qint64> talk = IdSetArgs::read(reader);
    const FlatSet<qint64> watchVideo = IdSetArgs::read(reader);
    const FlatSet<qint64> streamVideo = IdSetArgs::read(reader);
    // A single check after all five reads; on failure, the values read so far are dropped.
    if (reader->hasError()) {
        return UserIntercomSummary();
    }
    return UserIntercomSummary(userId, IntercomPeers(listen.values()), IntercomPeers(talk.values()),
                               IntercomPeers(watchVideo.values()), IntercomPeers(streamVideo.values()));
}

void UserIntercomSummaryArgs::append(ArgList *args, const UserIntercomSummary &summary)
{
    args->appendInt64(summary.userId());
    // Receive audio is the listen set, stream audio is talk, receive camera is watch-video and
    // stream camera is stream-video; this order must match read. FlatSet puts the ids in ascending
    // order before they are written.
    IdSetArgs::append(args, FlatSet<qint64>(summary.peersToReceiveAudioFrom().roomIds()));
    IdSetArgs::append(args, FlatSet<qint64>(summary.peersToStreamAudioTo().roomIds()));
    IdSetArgs::append(args, FlatSet<qint64>(summary.peersToReceiveCameraFrom().roomIds()));
    IdSetArgs::append(args, FlatSet<qint64>(summary.peersToStreamCameraTo().roomIds()));
}

} // namespace client_server_protocol_impl
