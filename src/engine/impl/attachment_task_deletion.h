#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QList>

namespace engine_impl {

// The deletion by attachment ids that the upload and the download task
// engines share: every stored task whose attachment is among the ids is
// deleted through the engine's own deleteTask (which emits its deleted
// event), in the order of the task list. Ids without a task pass silently.
// Task is AttachmentUploadTask or AttachmentDownloadTask.
template<typename Task, typename SelectAllTasks, typename DeleteTask>
void deleteAttachmentTasksByAttachmentIds(const FlatSet<qint64> &attachmentIds, SelectAllTasks selectAllTasks,
                                          DeleteTask deleteTask)
{
    if (attachmentIds.values().isEmpty()) {
        return;
    }
    const QList<Task> tasks = selectAllTasks();
    for (const Task &task : tasks) {
        if (attachmentIds.contains(task.attachmentId())) {
            deleteTask(task.attachmentId());
        }
    }
}

} // namespace engine_impl
