/*
 * Defines the Storage base's QObject constructor and defaulted destructor.
 */
#include "storage/storage_impl/storage.h"

Storage::Storage(QObject *parent)
    : QObject(parent)
{
}

Storage::~Storage() = default;
