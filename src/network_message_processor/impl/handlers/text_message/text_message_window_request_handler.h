#pragma once

#include "client_server_protocol/core/message_args_compression.h"
#include "client_server_protocol/core/response.h"
#include "network_message_processor/impl/answer_size_limits.h"
#include "network_message_processor/impl/compressed_record_cache.h"
#include "network_message_processor/impl/frame_fitted_answer.h"
#include "network_message_processor/impl/frame_fitting_task.h"
#include "network_message_processor/impl/handlers/text_message/room_window_change.h"
#include "network_message_processor/impl/handlers/text_message/text_message_window.h"
#include "network_message_processor/impl/pooled_answer_course.h"
#include "network_message_processor/impl/typed_request_handler.h"
#include "network_message_processor/impl/window_read_pool.h"
#include "network_message_processor/pooled_answer_budget.h"
#include "network_message_processor/text_message_window_limits.h"

#include "engine/engine.h"
#include "engine/events/engine_event.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "storage/storage_interface/storage_exception.h"
#include "storage/storage_interface/text_message_window_reader.h"

#include <QtCore/QDebug>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace network_message_processor_impl {

// The shared course of the handlers that answer a window of a room's messages.
// The window's messages are read off the main thread (WindowReadPool) when
// the storage can (their texts may be megabytes, and decoding them would hold
// the main thread), else on it; their attachments and comment counts are read
// on the main thread, and the answer is cut to one frame. A
// window of little text is measured and answered at once, plainly when its
// client takes plain messages or it fits plainly. A larger one (megabytes of
// text: writing and measuring it would hold the main thread) is measured,
// cut and, for a client that takes compressed messages and when it fits only
// so, compressed on the global thread pool, within PooledAnswerBudget and one
// at a time per connection, in the order asked (PooledAnswerLine). One that
// finds the budget spent lets its window go and waits for its share; it is
// read again then, never built here. It is answered when that comes
// back and the window is still the same, so an answer never carries messages
// older than the events its client received before it; a changed window is
// fitted anew (at most kMaxCompressedFittingRounds times, then cut in place
// to what fits plainly).
// Every change the engine makes is announced, so a window is read again only
// when some change that may touch its room (or lost writes) came meanwhile: reading megabytes of texts
// a second time to compare them would double the main thread's part of the
// request. Meanwhile the client's other requests are answered: answers are
// matched by request id. PooledAnswerCourse keeps the turn, the budget's
// share and the watch of the engine's events.
template<typename RequestClass>
class TextMessageWindowRequestHandler : public TypedRequestHandler<RequestClass>
{
public:
    using TypedRequestHandler<RequestClass>::TypedRequestHandler;

    void start() override
    {
        if (!m_course.takeTurn([this] { start(); }))
            return;
        readThen([this](const TextMessageWindow &window) { answer(window); });
    }

protected:
    // The window's messages as read within the budget (windowBudget()).
    // Called on the read pool's threads: it must use only the request and
    // the reader.
    virtual TextMessageSet readTextMessages(const TextMessageWindowReader &reader,
                                            TextMessageWindowBudget budget) const = 0;
    // The window of those messages: their attachments (and comment counts).
    // Main thread, inside an engine operation.
    virtual TextMessageWindow completeWindow(const TextMessageSet &textMessages) = 0;
    // The window of the request read on the main thread, through the engine.
    // Main thread, inside an engine operation.
    virtual TextMessageWindow window() = 0;
    // The answer with the count messages of the window nearest the boundary.
    // Called on pool threads too: it must use only the request and the window.
    virtual client_server_protocol::Response *createResponse(const TextMessageWindow &window,
                                                             qsizetype count) const = 0;

    // The budget of the window's selection: all an answer to this client can
    // carry (one plain frame, or what a compressed one may inflate to), so
    // the budget leaves out nothing the answer could hold and no request
    // reads much more than that; for a request made in process, the budget
    // of its pages, counted in the bytes they send.
    TextMessageWindowBudget windowBudget() const
    {
        if (this->connectionId().isEmpty())
            return text_message_window_limits::inProcessBudget();
        if (this->isAnswerCompressed())
            return qint64(client_server_protocol::MessageArgsCompression::kMaxUncompressedSize);
        return answer_size_limits::kMaxFramePayloadSize;
    }

private:
    // Reads on the pool, after which the window is read on the main thread:
    // a room changing all the time must not keep its window from an answer.
    static constexpr int kMaxPoolReads = 3;

    // Reads the window, on the read pool when the storage can, and hands it
    // to next on the main thread; a failed read is answered as the storage's
    // failure. Lets the connection's line go afterwards unless the answer is
    // on the pool or waits for its budget. The window is read again when
    // something that may touch it changed while it was read off the main
    // thread, so that it is never older than the events its client received
    // before the read was done.
    void readThen(std::function<void(const TextMessageWindow &)> next)
    {
        const std::shared_ptr<const TextMessageWindowReader> reader =
            this->server()->engine()->textMessageEngine()->windowReader();
        if (!reader || m_poolReads >= kMaxPoolReads) {
            TextMessageWindow window;
            if (readWindow(&window))
                next(window);
            m_course.leaveLineUnlessOnPool();
            return;
        }
        ++m_poolReads;
        m_course.stopWatchingChanges();
        m_course.watchChanges();
        const quint64 undoneWrites = reader->undoneWriteCount();
        const TextMessageWindowBudget budget = windowBudget();
        // Filled on the pool thread, read on the main thread after done.
        auto read = std::make_shared<std::optional<TextMessageSet>>();
        auto failure = std::make_shared<QString>();
        auto *task = new FrameFittingTask(
            [this, reader, budget, read, failure]() -> client_server_protocol::Response * {
                try {
                    *read = readTextMessages(*reader, budget);
                } catch (const StorageException &exception) {
                    *failure = exception.toString();
                }
                return nullptr;
            },
            // A read only decodes texts; the main thread frees them later.
            false);
        m_course.startOnPool(
            task,
            [this, reader, undoneWrites, read, failure, next = std::move(next)](const std::shared_ptr<FittedAnswer> &) {
                const bool mayHaveChanged =
                    m_course.stopWatchingChanges() || reader->undoneWriteCount() != undoneWrites;
                if (!read->has_value()) {
                    qWarning() << "A window read off the main thread failed, read again on it:" << *failure;
                    m_poolReads = kMaxPoolReads;
                    readThen(next);
                    return;
                }
                if (mayHaveChanged) {
                    readThen(next);
                    return;
                }
                TextMessageWindow window;
                if (this->runEngineOperation([this, &window, read] { window = completeWindow(std::move(**read)); })) {
                    read->reset();
                    next(window);
                } else {
                    this->answerStorageFailure();
                }
                m_course.leaveLineUnlessOnPool();
            },
            WindowReadPool::instance());
    }

    // False after answering the storage's failure.
    bool readWindow(TextMessageWindow *window)
    {
        if (this->runEngineOperation([this, window] { *window = this->window(); }))
            return true;
        this->answerStorageFailure();
        return false;
    }

    void answer(const TextMessageWindow &window)
    {
        const FrameFittedAnswer::Build build = [this, window](qsizetype count) {
            return createResponse(window, count);
        };
        const FrameFittedAnswer::Records records = [window](qsizetype index) { return window.records(index); };
        if (this->connectionId().isEmpty()) {
            // Made in process: never travels as a frame.
            this->finalize(build(window.size()));
            return;
        }
        const qsizetype entryCount = window.size();
        const bool compressed = this->isAnswerCompressed();
        const bool mayUsePool = m_pooledRounds < answer_size_limits::kMaxCompressedFittingRounds;
        // A window's records are at least as large as its texts.
        const qsizetype textBytes = window.textByteLowerBound();
        if (mayUsePool && textBytes >= PooledAnswerBudget::kMinPooledBytes) {
            const qint64 heldBytes = window.heldBytes(windowBudget().maxBytes(), compressed);
            const std::shared_ptr<PooledAnswerBudget::Share> share = m_course.shareOf(heldBytes);
            if (!share) {
                // The budget is spent: the window goes meanwhile, and is read
                // again when its turn comes.
                m_course.waitForBudget(heldBytes, [this] {
                    readThen([this](const TextMessageWindow &now) {
                        answer(now);
                        // A share answer() did not take goes back now.
                        m_course.releaseGrantedShare();
                    });
                });
                return;
            }
            const std::shared_ptr<CompressedRecordCache> cache = CompressedRecordCache::of(this->server());
            fitOnPool(window, [entryCount, build, records, compressed, textBytes, cache, share] {
                // As below, at whatever cost.
                if (!compressed || textBytes <= answer_size_limits::kMaxFramePayloadSize) {
                    const qsizetype plainCount =
                        FrameFittedAnswer::plainFitCount(entryCount, build, records, compressed);
                    if (!compressed || plainCount >= entryCount)
                        return FrameFittedAnswer::buildPlain(entryCount, plainCount, build, compressed);
                }
                return FrameFittedAnswer::buildCompressed(entryCount, build, records, cache.get());
            });
            return;
        }
        // Little text, or changed too often while fitted: measured here.
        const bool mayCompress = compressed && mayUsePool && textBytes < PooledAnswerBudget::kMinPooledBytes;
        const qsizetype plainCount = FrameFittedAnswer::plainFitCount(entryCount, build, records, compressed);
        if (!mayCompress || plainCount >= entryCount) {
            this->finalize(FrameFittedAnswer::buildPlain(entryCount, plainCount, build, compressed));
            return;
        }
        // Many small records that only a compressed frame holds together.
        const std::shared_ptr<CompressedRecordCache> cache = CompressedRecordCache::of(this->server());
        fitOnPool(window, [entryCount, build, records, cache] {
            return FrameFittedAnswer::buildCompressed(entryCount, build, records, cache.get());
        });
    }

    // Fits the window's answer on the pool and answers when it is back. The
    // handler keeps its connection's turn meanwhile.
    void fitOnPool(const TextMessageWindow &window, FrameFittingTask::Fit fit)
    {
        ++m_pooledRounds;
        m_course.watchChanges();
        m_course.startOnPool(
            new FrameFittingTask(std::move(fit)),
            [this, window](const std::shared_ptr<FittedAnswer> &result) { onFitted(window, result->take()); });
    }

    // The answer fitted for window (null when the fitting failed): sent when
    // the window is still the same, else the window as it is now is answered.
    void onFitted(const TextMessageWindow &window, client_server_protocol::Response *fitted)
    {
        if (!m_course.stopWatchingChanges() && fitted) {
            this->finalize(fitted);
            m_course.leaveLineUnlessOnPool();
            return;
        }
        if (!fitted)
            m_pooledRounds = answer_size_limits::kMaxCompressedFittingRounds;
        // Kept while the window is read again: freed with the call if the
        // handler goes meanwhile.
        const auto kept = std::make_shared<FittedAnswer>(fitted);
        readThen([this, window, kept](const TextMessageWindow &now) {
            client_server_protocol::Response *answerFitted = kept->take();
            if (answerFitted && now == window) {
                this->finalize(answerFitted);
                return;
            }
            delete answerFitted;
            answer(now);
        });
    }

    int m_pooledRounds = 0;
    int m_poolReads = 0;
    PooledAnswerCourse m_course{this, [this](const EngineEvent &event) {
                                    return RoomWindowChange::mayChange(event, this->m_request.roomId());
                                }};
};

} // namespace network_message_processor_impl
