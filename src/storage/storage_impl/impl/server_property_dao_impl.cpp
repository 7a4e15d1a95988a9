/*
 * Implements ServerPropertyDao on SERVER_PROPERTY, keyed by the property type's integer. A write
 * replaces the one row for its type. A lookup binds the same integer and reads the row back
 * through readSingleRow, using a local lambda as the row mapper.
 */
#include "storage/storage_impl/impl/server_property_dao_impl.h"

#include "persistent_data_entities/server_property/server_property.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_impl/impl/single_row_read.h"
#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QByteArray>

namespace storage_impl {

ServerPropertyDaoImpl::ServerPropertyDaoImpl(DaoImplNeeds *daoImplNeeds)
    : m_daoImplNeeds(daoImplNeeds)
{
    m_daoImplNeeds->execSqlQuery(
        QByteArrayLiteral("CREATE TABLE IF NOT EXISTS SERVER_PROPERTY (TYPE INTEGER PRIMARY KEY, DATA BLOB)"));
}

ServerPropertyDaoImpl::~ServerPropertyDaoImpl() = default;

void ServerPropertyDaoImpl::insertOrReplaceServerProperty(const ServerProperty &serverProperty)
{
    // TYPE is the primary key, so INSERT OR REPLACE keeps one row per type and the latest write
    // for a type wins.
    SQLiteStatement *statement =
        m_daoImplNeeds->preparedStatement("INSERT OR REPLACE INTO SERVER_PROPERTY (TYPE, DATA) VALUES (?, ?)");
    SQLiteStatementResetter resetter(statement);
    // The type is widened to qint64 to bind the integer key; the data goes in as its bytes.
    SQLiteBinder(statement) << qint64(serverProperty.type().toInt()) << serverProperty.data();
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::ServerPropertyDaoImpl::insertOrReplaceServerProperty",
                    statement->code().errorText());
}

ServerProperty ServerPropertyDaoImpl::findServerPropertyByServerPropertyType(
    const ServerPropertyType &serverPropertyType)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT * FROM SERVER_PROPERTY WHERE TYPE = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << qint64(serverPropertyType.toInt());
    // The mapper reads the columns in table order, TYPE then DATA, and rebuilds the property
    // through fromTypeAndData.
    const auto fromRow = [](const SQLiteStatement *row) {
        int type = 0;
        QByteArray data;
        SQLiteRowReader(row) >> type >> data;
        return ServerProperty::fromTypeAndData(ServerPropertyType::fromInt(type), data);
    };
    // A type without a row ends the step with Done, and readSingleRow returns a default
    // ServerProperty.
    return readSingleRow<ServerProperty>(statement, fromRow,
                                         "storage_impl::ServerPropertyDaoImpl::findServerPropertyByServerPropertyType");
}

} // namespace storage_impl
