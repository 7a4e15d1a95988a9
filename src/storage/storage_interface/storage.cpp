/*
 * Gives the abstract storage its QObject parent and, by default, no window reader.
 */
#include "storage/storage_interface/storage.h"

#include "storage/storage_interface/text_message_window_reader.h"

Storage::Storage(QObject *parent)
    : QObject(parent)
{
}

Storage::~Storage() = default;

std::shared_ptr<const TextMessageWindowReader> Storage::textMessageWindowReader() const
{
    return nullptr;
}
