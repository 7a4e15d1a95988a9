/*
 * Out-of-line constructor and destructor of the abstract LocalDataItemEngine.
 */
#include "engine/local_data_item_engine.h"

LocalDataItemEngine::LocalDataItemEngine(QObject *parent)
    : QObject(parent)
{
}

LocalDataItemEngine::~LocalDataItemEngine() = default;
