#pragma once

#include "persistent_data_entities/text_message/text_message_set.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"

#include <QtCore/QtGlobal>

// Reads the windows of a room's messages that TextMessageDao reads, with the
// same arguments and results, from any thread: megabytes of texts are read
// and decoded off the thread of the storage, which meanwhile goes on with its
// other work. A read sees what a read of the storage's own thread would see
// at that moment, writes not committed yet included. Failures are thrown as
// StorageException, also once the storage is going.
//
// A read that runs while the storage's thread writes may see the room before,
// after or partly through those writes: the caller watches the changes made
// meanwhile and reads again when one may touch its window. Writes undone by a
// savepoint's rollback make no event; undoneWriteCount() counts them.
class TextMessageWindowReader
{
public:
    virtual ~TextMessageWindowReader() = default;

    virtual TextMessageSet selectLatestTextMessagesInRoom(qint64 roomId, qint64 afterTextMessageId, int limit,
                                                          TextMessageWindowBudget budget) const = 0;
    virtual TextMessageSet selectPreviousTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId,
                                                            qint64 textMessageId, int limit,
                                                            TextMessageWindowBudget budget) const = 0;
    virtual TextMessageSet selectNextTextMessagesInRoom(qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId,
                                                        int limit, TextMessageWindowBudget budget) const = 0;

    // Rollbacks to a savepoint so far. Any thread.
    virtual quint64 undoneWriteCount() const = 0;
};
