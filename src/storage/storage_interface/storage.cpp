#include "storage/storage_interface/storage.h"

Storage::Storage(QObject *parent)
    : QObject(parent)
{
}

Storage::~Storage() = default;
