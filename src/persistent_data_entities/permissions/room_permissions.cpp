/*
 * Holds twenty-four room permission states and converts them to and from an ArgMap byte form,
 * merges a stack of layers under restrictive-layer rules, and prints them. The fields() table
 * pairs each member with its stored key and label, and serializing, parsing, merging and printing
 * all loop over it, so they cover the same members in key order. Merging runs one
 * PermissionStateChain per field over the layer lists from RoomPermissionsLayers, bottom first.
 * Four getters pick the main-thread or the discussion variant of a permission by a flag.
 */
#include "persistent_data_entities/permissions/room_permissions.h"

#include "persistent_data_entities/permissions/permission_state_chain.h"
#include "persistent_data_entities/permissions/room_permissions_layers.h"
#include "qtaux/qtaux_core/serialization/arg_map.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>

// The argument order matches keys 1 to 24 in fields(); since every parameter is a PermissionState,
// a wrong order still compiles.
RoomPermissions::RoomPermissions(PermissionState canSendTextMessagesInMainThread,
                                 PermissionState canSendTextMessagesInDiscussion,
                                 PermissionState canEditOrDeleteOwnTextMessagesInMainThread,
                                 PermissionState canEditOrDeleteOwnTextMessagesInDiscussion,
                                 PermissionState canAttachOrDeleteFilesInOwnTextMessagesInMainThread,
                                 PermissionState canAttachOrDeleteFilesInOwnTextMessagesInDiscussion,
                                 PermissionState canSendFilesIntoRoomInMainThread,
                                 PermissionState canSendFilesIntoRoomInDiscussion,
                                 PermissionState canReactToTextMessagesWithEmojiInMainThread,
                                 PermissionState canReactToTextMessagesWithEmojiInDiscussion,
                                 PermissionState canChangePropertiesOfUnrelatedIssues,
                                 PermissionState canRecordMeetings,
                                 PermissionState canUseIntercom,
                                 PermissionState canIntercomListen,
                                 PermissionState canIntercomTalk,
                                 PermissionState canIntercomWatchVideo,
                                 PermissionState canIntercomStreamVideo,
                                 PermissionState canShareScreen,
                                 PermissionState canSendNudge,
                                 PermissionState uiCanSeeWhoReadTextMessageInMainThread,
                                 PermissionState uiCanSeeWhoReadTextMessageInDiscussion,
                                 PermissionState uiCanSeeRoomSidebar,
                                 PermissionState canCreateIssues,
                                 PermissionState canCreateMeetings)
    : m_canSendTextMessagesInMainThread(canSendTextMessagesInMainThread)
    , m_canSendTextMessagesInDiscussion(canSendTextMessagesInDiscussion)
    , m_canEditOrDeleteOwnTextMessagesInMainThread(canEditOrDeleteOwnTextMessagesInMainThread)
    , m_canEditOrDeleteOwnTextMessagesInDiscussion(canEditOrDeleteOwnTextMessagesInDiscussion)
    , m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread(canAttachOrDeleteFilesInOwnTextMessagesInMainThread)
    , m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion(canAttachOrDeleteFilesInOwnTextMessagesInDiscussion)
    , m_canSendFilesIntoRoomInMainThread(canSendFilesIntoRoomInMainThread)
    , m_canSendFilesIntoRoomInDiscussion(canSendFilesIntoRoomInDiscussion)
    , m_canReactToTextMessagesWithEmojiInMainThread(canReactToTextMessagesWithEmojiInMainThread)
    , m_canReactToTextMessagesWithEmojiInDiscussion(canReactToTextMessagesWithEmojiInDiscussion)
    , m_canChangePropertiesOfUnrelatedIssues(canChangePropertiesOfUnrelatedIssues)
    , m_canRecordMeetings(canRecordMeetings)
    , m_canUseIntercom(canUseIntercom)
    , m_canIntercomListen(canIntercomListen)
    , m_canIntercomTalk(canIntercomTalk)
    , m_canIntercomWatchVideo(canIntercomWatchVideo)
    , m_canIntercomStreamVideo(canIntercomStreamVideo)
    , m_canShareScreen(canShareScreen)
    , m_canSendNudge(canSendNudge)
    , m_uiCanSeeWhoReadTextMessageInMainThread(uiCanSeeWhoReadTextMessageInMainThread)
    , m_uiCanSeeWhoReadTextMessageInDiscussion(uiCanSeeWhoReadTextMessageInDiscussion)
    , m_uiCanSeeRoomSidebar(uiCanSeeRoomSidebar)
    , m_canCreateIssues(canCreateIssues)
    , m_canCreateMeetings(canCreateMeetings)
{
}

// Keys are the stored field numbers: a key must keep its member for stored blobs to read back, and
// a new member needs its own row, an unused key and a larger array size, or serializing, merging
// and printing all skip it.
const std::array<RoomPermissions::Field, 24> &RoomPermissions::fields()
{
    static const std::array<Field, 24> table{{
        {1, &RoomPermissions::m_canSendTextMessagesInMainThread, "m_canSendTextMessagesInMainThread"},
        {2, &RoomPermissions::m_canSendTextMessagesInDiscussion, "m_canSendTextMessagesInDiscussion"},
        {3, &RoomPermissions::m_canEditOrDeleteOwnTextMessagesInMainThread, "m_canEditOrDeleteOwnTextMessagesInMainThread"},
        {4, &RoomPermissions::m_canEditOrDeleteOwnTextMessagesInDiscussion, "m_canEditOrDeleteOwnTextMessagesInDiscussion"},
        {5, &RoomPermissions::m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread, "m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread"},
        {6, &RoomPermissions::m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion, "m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion"},
        {7, &RoomPermissions::m_canSendFilesIntoRoomInMainThread, "m_canSendFilesIntoRoomInMainThread"},
        {8, &RoomPermissions::m_canSendFilesIntoRoomInDiscussion, "m_canSendFilesIntoRoomInDiscussion"},
        {9, &RoomPermissions::m_canReactToTextMessagesWithEmojiInMainThread, "m_canReactToTextMessagesWithEmojiInMainThread"},
        {10, &RoomPermissions::m_canReactToTextMessagesWithEmojiInDiscussion, "m_canReactToTextMessagesWithEmojiInDiscussion"},
        {11, &RoomPermissions::m_canChangePropertiesOfUnrelatedIssues, "m_canChangePropertiesOfUnrelatedIssues"},
        {12, &RoomPermissions::m_canRecordMeetings, "m_canRecordMeetings"},
        {13, &RoomPermissions::m_canUseIntercom, "m_canUseIntercom"},
        {14, &RoomPermissions::m_canIntercomListen, "m_canIntercomListen"},
        {15, &RoomPermissions::m_canIntercomTalk, "m_canIntercomTalk"},
        {16, &RoomPermissions::m_canIntercomWatchVideo, "m_canIntercomWatchVideo"},
        {17, &RoomPermissions::m_canIntercomStreamVideo, "m_canIntercomStreamVideo"},
        {18, &RoomPermissions::m_canShareScreen, "m_canShareScreen"},
        {19, &RoomPermissions::m_canSendNudge, "m_canSendNudge"},
        {20, &RoomPermissions::m_uiCanSeeWhoReadTextMessageInMainThread, "m_uiCanSeeWhoReadTextMessageInMainThread"},
        {21, &RoomPermissions::m_uiCanSeeWhoReadTextMessageInDiscussion, "m_uiCanSeeWhoReadTextMessageInDiscussion"},
        {22, &RoomPermissions::m_uiCanSeeRoomSidebar, "m_uiCanSeeRoomSidebar"},
        {23, &RoomPermissions::m_canCreateIssues, "m_canCreateIssues"},
        {24, &RoomPermissions::m_canCreateMeetings, "m_canCreateMeetings"},
    }};
    return table;
}

namespace {

// Puts one state in all twenty-four positions; it is used only to build the two shared constants
// below.
RoomPermissions filledWith(PermissionState state)
{
    return RoomPermissions(state, state, state, state, state, state, state, state, state, state, state, state, state, state, state, state, state, state, state, state, state, state, state, state);
}

} // namespace

const RoomPermissions &RoomPermissions::allDenied()
{
    // Built on first call and kept for the program's life, so the returned reference stays valid;
    // allGranted works the same way.
    static const RoomPermissions permissions = filledWith(PermissionState::Denied);
    return permissions;
}

const RoomPermissions &RoomPermissions::allGranted()
{
    static const RoomPermissions permissions = filledWith(PermissionState::Granted);
    return permissions;
}

// This getter and the three below choose the discussion field when the flag is true and the
// main-thread field otherwise; each pair sits on adjacent keys, main thread first, such as 1 and 2
// here.
PermissionState RoomPermissions::canSendTextMessages(bool inDiscussion) const
{
    return inDiscussion ? m_canSendTextMessagesInDiscussion : m_canSendTextMessagesInMainThread;
}

PermissionState RoomPermissions::canEditOrDeleteOwnTextMessages(bool inDiscussion) const
{
    return inDiscussion ? m_canEditOrDeleteOwnTextMessagesInDiscussion
                        : m_canEditOrDeleteOwnTextMessagesInMainThread;
}

PermissionState RoomPermissions::canAttachOrDeleteFilesInOwnTextMessages(bool inDiscussion) const
{
    return inDiscussion ? m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion
                        : m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread;
}

PermissionState RoomPermissions::canSendFilesIntoRoom(bool inDiscussion) const
{
    return inDiscussion ? m_canSendFilesIntoRoomInDiscussion : m_canSendFilesIntoRoomInMainThread;
}

QByteArray RoomPermissions::toByteArray() const
{
    ArgMap map;
    for (const Field &field : fields()) {
        // Every field is written, Inherited included; for example canRecordMeetings Granted goes
        // out as key 12 holding Int8 1.
        map.setInt8(field.key, static_cast<qint8>((this->*field.member).toInt()));
    }
    return map.toByteArray();
}

bool RoomPermissions::fromByteArray(const QByteArray &bytes, RoomPermissions *permissions)
{
    ArgMap map;
    // Unlike GlobalPermissions, no legacy form is tried: bytes that are not an ArgMap log and
    // return false with *permissions left as it was.
    if (!ArgMap::fromByteArray(bytes, &map)) {
        qCritical() << "ArgMap::fromByteArray failed";
        return false;
    }
    // Built in a local and assigned only after every key is read; a missing key takes the
    // Inherited default, and a number outside 0 to 2 is logged by fromInt and also becomes
    // Inherited.
    RoomPermissions result;
    for (const Field &field : fields()) {
        result.*field.member = PermissionState::fromInt(map.int8Value(field.key, PermissionState::Inherited));
    }
    *permissions = result;
    return true;
}

RoomPermissions RoomPermissions::fromByteArray(const QByteArray &bytes)
{
    RoomPermissions permissions;
    // Bytes that do not read are logged there and give the defaults.
    (void)fromByteArray(bytes, &permissions);
    return permissions;
}

RoomPermissions RoomPermissions::merged(const RoomPermissionsLayers &layers)
{
    RoomPermissions result;
    // The two lists are indexed together, so entry i of isRestrictive flags layer i, and it must
    // hold at least as many entries as permissions.
    const QList<RoomPermissions> &sets = layers.permissions();
    const QList<bool> &restrictive = layers.isRestrictive();
    for (const Field &field : fields()) {
        // A fresh chain for each field applies the restrictive rules to each permission on its
        // own. For example, a bottom Denied followed by a restrictive Granted resolves to Denied,
        // because that Granted is not selectable and counts as Inherited; the same Granted in a
        // non-restrictive layer resolves to Granted.
        PermissionStateChain chain;
        for (qsizetype i = 0; i < sets.size(); ++i) {
            chain.append(sets.at(i).*field.member, restrictive.at(i));
        }
        // This is the topmost non-Inherited state after any replacement, and Inherited when no
        // layer sets one, which includes an empty layer list.
        result.*field.member = chain.resultingState();
    }
    return result;
}

QString RoomPermissions::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("RoomPermissions::toString")));
    for (const Field &field : fields()) {
        // Prints each state as its number (0 Denied, 1 Granted, 2 Inherited) rather than its name.
        builder.add(QLatin1String(field.label), QString::number((this->*field.member).toInt()));
    }
    return builder.toString();
}
