#include "network_message_processor/impl/pooled_answer_line.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <deque>
#include <utility>

namespace network_message_processor_impl {

namespace pooled_answer_line {

struct Waiting
{
    QPointer<QObject> context;
    std::function<void()> start;
};

struct Line
{
    bool isBusy = false;
    std::deque<Waiting> waiting;
};

QHash<QByteArray, Line> &lines()
{
    static QHash<QByteArray, Line> lines;
    return lines;
}

} // namespace pooled_answer_line

using namespace pooled_answer_line;

bool PooledAnswerLine::isBusy(const QByteArray &connectionId)
{
    const auto it = lines().constFind(connectionId);
    return it != lines().cend() && it->isBusy;
}

void PooledAnswerLine::wait(const QByteArray &connectionId, QObject *context, std::function<void()> start)
{
    lines()[connectionId].waiting.push_back({context, std::move(start)});
    passOn(connectionId);
}

void PooledAnswerLine::enter(const QByteArray &connectionId)
{
    lines()[connectionId].isBusy = true;
}

void PooledAnswerLine::leave(const QByteArray &connectionId)
{
    const auto it = lines().find(connectionId);
    if (it == lines().end())
        return;
    it->isBusy = false;
    passOn(connectionId);
}

void PooledAnswerLine::passOn(const QByteArray &connectionId)
{
    const auto it = lines().find(connectionId);
    if (it == lines().end() || it->isBusy)
        return;
    while (!it->waiting.empty()) {
        Waiting next = std::move(it->waiting.front());
        it->waiting.pop_front();
        if (next.context) {
            QMetaObject::invokeMethod(next.context.data(), std::move(next.start), Qt::QueuedConnection);
            // The start either enters the line or passes on.
            return;
        }
    }
    lines().erase(it);
}

qsizetype PooledAnswerLine::connectionCount()
{
    return lines().size();
}

} // namespace network_message_processor_impl
