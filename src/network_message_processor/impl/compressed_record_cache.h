#pragma once

#include "network_message_processor/impl/frame_fitted_answer.h"
#include "network_message_processor/impl/segmented_compression.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QtGlobal>

#include <memory>
#include <utility>

class KestroServer;

namespace network_message_processor_impl {

// The compressed pieces of the large records that answers were last fitted
// from, so that a window asked again is measured and written without
// compressing its records again: compressing is most of an answer's cost.
//
// A piece is kept under its record's list and id with the plain bytes it was
// made from, and handed out only for the same bytes: a record changed in any
// way is compressed anew and replaces its old piece, whatever its revision
// says. The least recently used pieces go once the kept bytes (plain and
// compressed) pass the cache's bound.
//
// Thread-safe: answers are fitted on pool threads. The lock is not held while
// compressing.
class CompressedRecordCache
{
public:
    explicit CompressedRecordCache(qsizetype maxBytes);
    CompressedRecordCache(const CompressedRecordCache &) = delete;
    CompressedRecordCache &operator=(const CompressedRecordCache &) = delete;

    // The record's piece, kept or compressed now with the compressor (and
    // then kept, when it fits the bound at all).
    SegmentedCompression::Piece piece(const FrameFittedAnswer::Record &record, SegmentedCompression *compressor);

    // Plain and compressed bytes kept.
    qsizetype byteCount() const;
    // Records found with the same bytes, and records compressed.
    qint64 hitCount() const;
    qint64 missCount() const;

    // The cache of the server's answers, made on first use and kept as long
    // as the server; tasks keep their reference after it. Main thread.
    static std::shared_ptr<CompressedRecordCache> of(KestroServer *server);

private:
    struct Entry
    {
        QByteArray plain;
        SegmentedCompression::Piece piece;
        quint64 lastUse = 0;

        qsizetype byteCount() const { return plain.size() + piece.deflated.size(); }
    };
    using Key = std::pair<int, qint64>;

    void insertLocked(const Key &key, Entry entry);

    const qsizetype m_maxBytes;
    mutable QMutex m_mutex;
    QHash<Key, Entry> m_entries;
    qsizetype m_byteCount = 0;
    quint64 m_useCount = 0;
    qint64 m_hits = 0;
    qint64 m_misses = 0;
};

} // namespace network_message_processor_impl
