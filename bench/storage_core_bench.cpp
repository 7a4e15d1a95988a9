// Inserting small rows through pooled statements with the writes grouped in
// per-pass transactions of 1, 100 and 10,000 writes, beside raw sqlite3_exec
// inserts in one transaction as the ceiling. Each iteration fills a fresh
// file; the event loop is pumped between passes so the commit timer runs as
// in the server.
//
// The database folder is KESTRO_BENCH_DIR, or the system temp folder. On a
// disk every commit waits for fsync (SQLite's default synchronous mode), so
// the one-write passes are also registered with 2,000 rows; on tmpfs
// (KESTRO_BENCH_DIR=/dev/shm) the figures show the storage's own cost.
#include "storage/storage_impl/impl/prepared_statement_pool.h"
#include "storage/storage_impl/impl/transaction_automator.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr char insertSql[] = "INSERT INTO ITEM (ID, NAME, CREATED_UTC_MILLIS) VALUES (?, ?, ?)";

QString benchFolder()
{
    const QByteArray folder = qgetenv("KESTRO_BENCH_DIR");
    return folder.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(folder);
}

// A fresh database file with the one table.
class BenchDatabase
{
public:
    BenchDatabase()
        : m_dir(benchFolder() + QStringLiteral("/storage_core_bench-XXXXXX"))
        , m_database(std::make_unique<SQLiteDatabase>(m_dir.filePath(QStringLiteral("bench.sqlite"))))
    {
        if (!m_database->isOpen()
            || m_database
                   ->exec("CREATE TABLE ITEM (ID INTEGER PRIMARY KEY, NAME TEXT NOT NULL, "
                          "CREATED_UTC_MILLIS INTEGER NOT NULL)")
                   .isError()) {
            std::fprintf(stderr, "cannot create the bench database in %s\n", qPrintable(m_dir.path()));
            std::abort();
        }
    }

    SQLiteDatabase *database() const { return m_database.get(); }

    qint64 rowCount() const
    {
        SQLiteStatement statement = m_database->prepare("SELECT COUNT(*) FROM ITEM");
        qint64 count = -1;
        if (statement.step() == SQLiteStepResult::Row)
            statement.columnInt64(0, count);
        statement.finalize();
        return count;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SQLiteDatabase> m_database;
};

void insertRow(storage_impl::PreparedStatementPool &pool, qint64 id, const QString &name)
{
    SQLiteStatement *statement = pool.preparedStatement(insertSql);
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << id << name << qint64(1700000000000) + id;
    if (statement->step() != SQLiteStepResult::Done)
        std::abort();
}

// Hands control back to the event loop until the pass's commit has run.
void endPass(const storage_impl::TransactionAutomator *automator)
{
    while (automator->isTransactionOpen())
        QCoreApplication::processEvents();
}

void checkRows(benchmark::State &state, const BenchDatabase &database, qint64 rows)
{
    if (database.rowCount() != rows)
        state.SkipWithError("rows missing after the run");
}

void BM_PooledInsertsPerPass(benchmark::State &state)
{
    const qint64 writesPerPass = state.range(0);
    const qint64 rows = state.range(1);
    const QString name = QStringLiteral("a small row");
    for (auto _ : state) {
        state.PauseTiming();
        auto database = std::make_unique<BenchDatabase>();
        state.ResumeTiming();
        {
            storage_impl::PreparedStatementPool pool(database->database());
            qint64 id = 0;
            while (id < rows) {
                for (qint64 k = 0; k < writesPerPass && id < rows; ++k)
                    insertRow(pool, ++id, name);
                endPass(pool.transactionAutomator());
            }
        }
        state.PauseTiming();
        checkRows(state, *database, rows);
        database.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The ceiling: one transaction, each row a separate sqlite3_exec of its text.
void BM_RawExecInsertsInOneTransaction(benchmark::State &state)
{
    const qint64 rows = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto database = std::make_unique<BenchDatabase>();
        sqlite3 *handle = database->database()->handle();
        state.ResumeTiming();
        sqlite3_exec(handle, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);
        char sql[160];
        for (qint64 id = 1; id <= rows; ++id) {
            std::snprintf(sql, sizeof sql,
                          "INSERT INTO ITEM (ID, NAME, CREATED_UTC_MILLIS) VALUES (%lld, 'a small row', %lld)",
                          static_cast<long long>(id), static_cast<long long>(1700000000000 + id));
            if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
                std::abort();
        }
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        checkRows(state, *database, rows);
        database.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

BENCHMARK(BM_PooledInsertsPerPass)
    ->ArgNames({"writesPerPass", "rows"})
    ->Args({1, 2000})
    ->Args({1, 100000})
    ->Args({100, 100000})
    ->Args({10000, 100000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_RawExecInsertsInOneTransaction)
    ->ArgName("rows")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
