// Converting a previous-format database of 100,000 text messages (one in five
// with a metadata blob) into the current format, beside SQLite copying the
// same message rows into a table of the current schema with one
// INSERT ... SELECT in one transaction: the ceiling for a row-by-row copy.
// Rows per second are reported as items per second.
//
// The files live in KESTRO_BENCH_DIR, or the system temp folder.
#include "kestro_server_app/v8_to_v9_database_convertor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Rows generated into the template; each iteration reports this many items.
constexpr int kMessageCount = 100000;

QString benchFolder()
{
    const QByteArray folder = qgetenv("KESTRO_BENCH_DIR");
    return folder.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(folder);
}

// Runs one or more statements; on failure prints SQLite's message and aborts, rather than timing
// work on a half-built database.
void execOrDie(sqlite3 *db, const QByteArray &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        std::abort();
    }
}

// The previous-format file the iterations copy: the test fixture plus the
// messages, made once.
class V8Template
{
public:
    V8Template()
        : m_dir(benchFolder() + QStringLiteral("/v8_to_v9_conversion_bench-XXXXXX"))
    {
        // The fixture script's path is given at compile time; a missing temporary folder or script
        // aborts the run.
        QFile script(QStringLiteral(KESTRO_V8_FIXTURE_SQL));
        if (!m_dir.isValid() || !script.open(QIODevice::ReadOnly)) {
            std::abort();
        }
        sqlite3 *db = nullptr;
        sqlite3_open(path().toUtf8().constData(), &db);
        execOrDie(db, script.readAll());
        // The recursive CTE yields X = 1 to 100,000, giving ids 1001 to 101,000, users and rooms
        // alternating between 1 and 2, and metadata only where X % 5 = 0, one row in five; the
        // others get NULL.
        execOrDie(db, QByteArrayLiteral("WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < ")
                          + QByteArray::number(kMessageCount)
                          + QByteArrayLiteral(") INSERT INTO TEXT_MESSAGE SELECT 1000 + X, 1 + X % 2, 1 + X % 2, 0, "
                                              "X % 5, CAST('message number ' || X || ' of the benchmark' AS BLOB), "
                                              "3, CASE WHEN X % 5 = 0 THEN X'020104000102040203' END, "
                                              "1600000000000 + X, 1600000000000 + X FROM N"));
        sqlite3_close(db);
    }

    QString path() const { return m_dir.filePath(QStringLiteral("template.db")); }

private:
    QTemporaryDir m_dir;
};

const V8Template &v8Template()
{
    // Built on first use, which in BM_ConvertV8ToV9 falls inside paused timing, and only once for
    // the whole run.
    static const V8Template instance;
    return instance;
}

void BM_ConvertV8ToV9(benchmark::State &state)
{
    for (auto _ : state) {
        // Making the folder and copying the template stay out of the timing.
        state.PauseTiming();
        QTemporaryDir dir(benchFolder() + QStringLiteral("/v8_to_v9_conversion_bench-XXXXXX"));
        // The file name the convertor looks for in the folder it is given.
        QFile::copy(v8Template().path(), dir.filePath(QStringLiteral("kestro_server_database_v8.db")));
        state.ResumeTiming();
        // A failed conversion ends the benchmark with an error instead of timing further
        // iterations.
        if (!V8ToV9DatabaseConvertor().tryToConvertIfNotExists(dir.path())) {
            state.SkipWithError("conversion failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessageCount);
}

void BM_SqliteInsertSelectBaseline(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir(benchFolder() + QStringLiteral("/v8_to_v9_conversion_bench-XXXXXX"));
        sqlite3 *db = nullptr;
        // A new empty database for each iteration.
        sqlite3_open(dir.filePath(QStringLiteral("copy.db")).toUtf8().constData(), &db);
        execOrDie(db, QByteArrayLiteral("ATTACH DATABASE '") + v8Template().path().toUtf8()
                          + QByteArrayLiteral("' AS V8"));
        state.ResumeTiming();
        // A single exec: table, copy and commit; content types 2 to 4 are kept and any other
        // becomes 1, and the id filter takes all 100,000 generated rows (1001 to 101,000).
        execOrDie(db, QByteArrayLiteral(
                          "PRAGMA foreign_keys = ON; BEGIN; "
                          "CREATE TABLE TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER PRIMARY KEY, USER_ID INTEGER NOT NULL, "
                          "ROOM_ID INTEGER NOT NULL, PARENT_TEXT_MESSAGE_ID INTEGER NOT NULL, TEXT_MESSAGE_TYPE "
                          "INTEGER NOT NULL, TEXT_MARKUP_TYPE INTEGER NOT NULL, TEXT_MESSAGE_TEXT TEXT, PROPERTIES "
                          "BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL); "
                          "INSERT INTO TEXT_MESSAGE SELECT TEXT_MESSAGE_ID, USER_ID, ROOM_ID, PARENT_TEXT_MESSAGE_ID, "
                          "0, CASE WHEN CONTENT_TYPE BETWEEN 2 AND 4 THEN CONTENT_TYPE ELSE 1 END, "
                          "CAST(CONTENT AS TEXT), METADATA, CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS "
                          "FROM V8.TEXT_MESSAGE WHERE TEXT_MESSAGE_ID >= 1000; COMMIT;"));
        // Closing the database stays out of the timing.
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMessageCount);
}

// One conversion per iteration, repeated three times.
BENCHMARK(BM_ConvertV8ToV9)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_SqliteInsertSelectBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown command-line arguments end the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
