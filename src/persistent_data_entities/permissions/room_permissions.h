/*
 * Declares RoomPermissions, a value type of twenty-four PermissionState fields with one getter and
 * setter each, plus helpers that pick a main-thread or discussion field by a flag. A set is turned
 * into an ArgMap blob by toByteArray and read back by fromByteArray. A stack of sets in
 * RoomPermissionsLayers is combined into one by merged. A private fields() table ties each field's
 * ArgMap key to a pointer to that member and to a label, so code can reach every field without
 * naming it. allDenied and allGranted hand out const references to fixed sets.
 */
#pragma once

#include "persistent_data_entities/permissions/permission_state.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <array>

// Forward declaration only: room_permissions_layers.h includes this header, so including it back
// here would make a cycle. merged needs no more than the name, since it takes the stack by
// reference.
class RoomPermissionsLayers;

// The twenty-four permissions inside one room. A default-constructed set holds
// Inherited everywhere. The pairs ending in InMainThread and InDiscussion tell
// the room's main thread of top-level messages from the discussions under a
// message.
//
// Byte form: an ArgMap of keys 1 to 24 (the fields in declaration order), each
// an Int8 holding the state's number; all keys are always written.
class RoomPermissions
{
public:
    // Defaulted, so the all-Inherited state comes only from the member initializers below. A new
    // field needs its own Inherited initializer to keep that rule.
    RoomPermissions() = default;
    // All twenty-four states in field order.
    RoomPermissions(PermissionState canSendTextMessagesInMainThread,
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
                    PermissionState canCreateMeetings);

    // Returns a reference to a set that outlives the call. It is const, so a caller that wants to
    // change a field copies it first.
    static const RoomPermissions &allDenied();
    // Same form as allDenied: a const reference that callers copy before changing it.
    static const RoomPermissions &allGranted();

    // Each accessor pair reads or writes its field directly with no check. Any PermissionState,
    // Inherited included, can be stored, and toByteArray writes it out by its number.
    PermissionState canSendTextMessagesInMainThread() const { return m_canSendTextMessagesInMainThread; }
    void setCanSendTextMessagesInMainThread(PermissionState value) { m_canSendTextMessagesInMainThread = value; }
    PermissionState canSendTextMessagesInDiscussion() const { return m_canSendTextMessagesInDiscussion; }
    void setCanSendTextMessagesInDiscussion(PermissionState value) { m_canSendTextMessagesInDiscussion = value; }
    PermissionState canEditOrDeleteOwnTextMessagesInMainThread() const { return m_canEditOrDeleteOwnTextMessagesInMainThread; }
    void setCanEditOrDeleteOwnTextMessagesInMainThread(PermissionState value) { m_canEditOrDeleteOwnTextMessagesInMainThread = value; }
    PermissionState canEditOrDeleteOwnTextMessagesInDiscussion() const { return m_canEditOrDeleteOwnTextMessagesInDiscussion; }
    void setCanEditOrDeleteOwnTextMessagesInDiscussion(PermissionState value) { m_canEditOrDeleteOwnTextMessagesInDiscussion = value; }
    PermissionState canAttachOrDeleteFilesInOwnTextMessagesInMainThread() const { return m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread; }
    void setCanAttachOrDeleteFilesInOwnTextMessagesInMainThread(PermissionState value) { m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread = value; }
    PermissionState canAttachOrDeleteFilesInOwnTextMessagesInDiscussion() const { return m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion; }
    void setCanAttachOrDeleteFilesInOwnTextMessagesInDiscussion(PermissionState value) { m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion = value; }
    PermissionState canSendFilesIntoRoomInMainThread() const { return m_canSendFilesIntoRoomInMainThread; }
    void setCanSendFilesIntoRoomInMainThread(PermissionState value) { m_canSendFilesIntoRoomInMainThread = value; }
    PermissionState canSendFilesIntoRoomInDiscussion() const { return m_canSendFilesIntoRoomInDiscussion; }
    void setCanSendFilesIntoRoomInDiscussion(PermissionState value) { m_canSendFilesIntoRoomInDiscussion = value; }
    PermissionState canReactToTextMessagesWithEmojiInMainThread() const { return m_canReactToTextMessagesWithEmojiInMainThread; }
    void setCanReactToTextMessagesWithEmojiInMainThread(PermissionState value) { m_canReactToTextMessagesWithEmojiInMainThread = value; }
    PermissionState canReactToTextMessagesWithEmojiInDiscussion() const { return m_canReactToTextMessagesWithEmojiInDiscussion; }
    void setCanReactToTextMessagesWithEmojiInDiscussion(PermissionState value) { m_canReactToTextMessagesWithEmojiInDiscussion = value; }
    PermissionState canChangePropertiesOfUnrelatedIssues() const { return m_canChangePropertiesOfUnrelatedIssues; }
    void setCanChangePropertiesOfUnrelatedIssues(PermissionState value) { m_canChangePropertiesOfUnrelatedIssues = value; }
    PermissionState canRecordMeetings() const { return m_canRecordMeetings; }
    void setCanRecordMeetings(PermissionState value) { m_canRecordMeetings = value; }
    PermissionState canUseIntercom() const { return m_canUseIntercom; }
    void setCanUseIntercom(PermissionState value) { m_canUseIntercom = value; }
    PermissionState canIntercomListen() const { return m_canIntercomListen; }
    void setCanIntercomListen(PermissionState value) { m_canIntercomListen = value; }
    PermissionState canIntercomTalk() const { return m_canIntercomTalk; }
    void setCanIntercomTalk(PermissionState value) { m_canIntercomTalk = value; }
    PermissionState canIntercomWatchVideo() const { return m_canIntercomWatchVideo; }
    void setCanIntercomWatchVideo(PermissionState value) { m_canIntercomWatchVideo = value; }
    PermissionState canIntercomStreamVideo() const { return m_canIntercomStreamVideo; }
    void setCanIntercomStreamVideo(PermissionState value) { m_canIntercomStreamVideo = value; }
    PermissionState canShareScreen() const { return m_canShareScreen; }
    void setCanShareScreen(PermissionState value) { m_canShareScreen = value; }
    PermissionState canSendNudge() const { return m_canSendNudge; }
    void setCanSendNudge(PermissionState value) { m_canSendNudge = value; }
    PermissionState uiCanSeeWhoReadTextMessageInMainThread() const { return m_uiCanSeeWhoReadTextMessageInMainThread; }
    void setUiCanSeeWhoReadTextMessageInMainThread(PermissionState value) { m_uiCanSeeWhoReadTextMessageInMainThread = value; }
    PermissionState uiCanSeeWhoReadTextMessageInDiscussion() const { return m_uiCanSeeWhoReadTextMessageInDiscussion; }
    void setUiCanSeeWhoReadTextMessageInDiscussion(PermissionState value) { m_uiCanSeeWhoReadTextMessageInDiscussion = value; }
    PermissionState uiCanSeeRoomSidebar() const { return m_uiCanSeeRoomSidebar; }
    void setUiCanSeeRoomSidebar(PermissionState value) { m_uiCanSeeRoomSidebar = value; }
    PermissionState canCreateIssues() const { return m_canCreateIssues; }
    void setCanCreateIssues(PermissionState value) { m_canCreateIssues = value; }
    PermissionState canCreateMeetings() const { return m_canCreateMeetings; }
    void setCanCreateMeetings(PermissionState value) { m_canCreateMeetings = value; }

    // The main-thread field for inDiscussion false, the discussion field for true.
    PermissionState canSendTextMessages(bool inDiscussion) const;
    PermissionState canEditOrDeleteOwnTextMessages(bool inDiscussion) const;
    PermissionState canAttachOrDeleteFilesInOwnTextMessages(bool inDiscussion) const;
    PermissionState canSendFilesIntoRoom(bool inDiscussion) const;

    // The blob that RoomProperties nests under its own key 1. All 24 keys are written even when
    // every field is Inherited.
    QByteArray toByteArray() const;
    // A missing key, or one that holds no Int8, reads as Inherited. Bytes that
    // are not an ArgMap log "ArgMap::fromByteArray failed" and return false
    // with *permissions untouched.
    [[nodiscard]] static bool fromByteArray(const QByteArray &bytes, RoomPermissions *permissions);
    // As above, starting from all Inherited; unreadable bytes give all Inherited.
    [[nodiscard]] static RoomPermissions fromByteArray(const QByteArray &bytes);

    // Resolves every field through the layers (see PermissionStateChain). An
    // empty stack gives all Inherited.
    static RoomPermissions merged(const RoomPermissionsLayers &layers);

    // Prints each state by its number, not its name.
    QString toString() const;

private:
    // One row of the fields() table: the ArgMap key from 1 to 24, the member that holds that key's
    // state, and a label for debug text.
    struct Field
    {
        // A qint16, the same key type that RoomProperties uses for its own ArgMap keys.
        qint16 key;
        // A pointer to member: applied as object.*member, it reaches that field on any instance,
        // for reading or for writing.
        PermissionState RoomPermissions::*member;
        const char *label;
    };
    // The fields in key order, with their debug labels.
    static const std::array<Field, 24> &fields();

    // The declaration order fixes the byte form: key n is the nth field. Moving or inserting a
    // field changes the keys of every field after it, and stored blobs would then be read into the
    // wrong fields.
    PermissionState m_canSendTextMessagesInMainThread = PermissionState::Inherited;
    PermissionState m_canSendTextMessagesInDiscussion = PermissionState::Inherited;
    PermissionState m_canEditOrDeleteOwnTextMessagesInMainThread = PermissionState::Inherited;
    PermissionState m_canEditOrDeleteOwnTextMessagesInDiscussion = PermissionState::Inherited;
    PermissionState m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread = PermissionState::Inherited;
    PermissionState m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion = PermissionState::Inherited;
    PermissionState m_canSendFilesIntoRoomInMainThread = PermissionState::Inherited;
    PermissionState m_canSendFilesIntoRoomInDiscussion = PermissionState::Inherited;
    PermissionState m_canReactToTextMessagesWithEmojiInMainThread = PermissionState::Inherited;
    PermissionState m_canReactToTextMessagesWithEmojiInDiscussion = PermissionState::Inherited;
    // Keys 11 to 19 run from here through m_canSendNudge; these fields have no main-thread and
    // discussion split.
    PermissionState m_canChangePropertiesOfUnrelatedIssues = PermissionState::Inherited;
    PermissionState m_canRecordMeetings = PermissionState::Inherited;
    PermissionState m_canUseIntercom = PermissionState::Inherited;
    PermissionState m_canIntercomListen = PermissionState::Inherited;
    PermissionState m_canIntercomTalk = PermissionState::Inherited;
    PermissionState m_canIntercomWatchVideo = PermissionState::Inherited;
    PermissionState m_canIntercomStreamVideo = PermissionState::Inherited;
    PermissionState m_canShareScreen = PermissionState::Inherited;
    PermissionState m_canSendNudge = PermissionState::Inherited;
    // The ui-prefixed fields take keys 20 to 22 and default to Inherited like the rest.
    PermissionState m_uiCanSeeWhoReadTextMessageInMainThread = PermissionState::Inherited;
    PermissionState m_uiCanSeeWhoReadTextMessageInDiscussion = PermissionState::Inherited;
    PermissionState m_uiCanSeeRoomSidebar = PermissionState::Inherited;
    PermissionState m_canCreateIssues = PermissionState::Inherited;
    // Key 24, the last. A twenty-fifth field would need a new key, a bigger size for the 24-entry
    // fields() array plus a row in it, and a constructor parameter.
    PermissionState m_canCreateMeetings = PermissionState::Inherited;
};
