// The text message cache's part of the storage cache snapshot, as it is read
// back from the database at start: an element list of three blobs, read by
// the unread summary cache, the discussion chart cache and the summary
// checksum cache in that order, each stopping the load when it refuses its
// blob. Whatever a reader takes must write back to bytes it takes again.
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "storage/storage_cache/impl/discussion_chart_cache.h"
#include "storage/storage_cache/impl/summary_checksum_cache.h"
#include "storage/storage_cache/impl/text_message_cache_traits.h"
#include "storage/storage_cache/impl/unread_text_messages_summary_cache.h"

#include <QtCore/QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

using SummaryChecksumCache = storage_cache_impl::SummaryChecksumCache<storage_cache_impl::TextMessageCacheTraits>;

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Reading never touches the DAO or the storage, so none is given.
template<typename Cache, typename... Args>
bool readsAndWritesBack(const QByteArray &blob, Args... args)
{
    Cache cache(args...);
    if (!cache.fromByteArray(blob))
        return false;
    const QByteArray written = cache.toByteArray();
    Cache copy(args...);
    check(copy.fromByteArray(written));
    check(copy.toByteArray().size() == written.size());
    check(copy.size() == cache.size());
    cache.clear();
    check(cache.toByteArray().isEmpty());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(silence), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    ArgReader reader(bytes);
    if (!readsAndWritesBack<storage_cache_impl::UnreadTextMessagesSummaryCache>(reader.readByteArray(), nullptr,
                                                                               nullptr))
        return 0;
    if (!readsAndWritesBack<storage_cache_impl::DiscussionChartCache>(reader.readByteArray(), nullptr))
        return 0;
    readsAndWritesBack<SummaryChecksumCache>(reader.readByteArray(), nullptr);
    return 0;
}
