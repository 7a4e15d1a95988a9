#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>

#include <memory>

namespace storage_cache_impl {

// The whole task table of one kind (upload or download tasks) in memory, by
// attachment id; shared by the two task caches. Not loaded until the first
// operation; a load that throws installs nothing.
template<typename Task>
class AttachmentTaskMap
{
public:
    // The loaded map; when not loaded, selectAll() (which returns a QList of
    // tasks and may throw) is called first and its tasks are put into a new
    // map in the order returned, a later task of an id replacing an earlier one.
    template<typename SelectAll>
    QMap<qint64, Task> &loaded(SelectAll selectAll)
    {
        if (!m_map) {
            const QList<Task> tasks = selectAll();
            auto map = std::make_unique<QMap<qint64, Task>>();
            for (const Task &task : tasks)
                map->insert(task.attachmentId(), task);
            m_map = std::move(map);
        }
        return *m_map;
    }

    void clear() { m_map.reset(); }
    bool isLoaded() const { return m_map != nullptr; }
    // The number of tasks held; 0 when not loaded.
    qsizetype size() const { return m_map ? m_map->size() : 0; }

private:
    std::unique_ptr<QMap<qint64, Task>> m_map;
};

} // namespace storage_cache_impl
