// Discussion-chart blobs as the storage cache reads them back from its
// snapshot, and their two map blobs alone. A chart that reads must write back
// to bytes that read as the same chart.
#include "persistent_data_entities/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/discussion_chart/discussion_chart_serializer.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>

#include <cstdint>
#include <cstdlib>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(silence), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const DiscussionChart chart = DiscussionChart::fromByteArray(bytes);
    check(chart.isNull() || chart.toByteArray().size() >= 24);
    check(DiscussionChart::fromByteArray(chart.toByteArray()) == chart);
    if (!chart.isNull()) {
        for (qint64 parentId : chart.parentIdToChildTextMessageIds().keys()) {
            check(chart.hasChildren(parentId));
            (void)chart.childTextMessageIds(parentId);
        }
    }

    QMap<qint64, FlatSet<qint64>> children;
    if (DiscussionChartSerializer::fromByteArray(bytes, &children)) {
        QMap<qint64, FlatSet<qint64>> reread;
        check(DiscussionChartSerializer::fromByteArray(DiscussionChartSerializer::toByteArray(children), &reread));
        check(reread == children);
    }
    QMap<qint64, qint64> created;
    if (DiscussionChartSerializer::fromByteArray(bytes, &created)) {
        QMap<qint64, qint64> reread;
        check(DiscussionChartSerializer::fromByteArray(DiscussionChartSerializer::toByteArray(created), &reread));
        check(reread == created);
    }
    return 0;
}
