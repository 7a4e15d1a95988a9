/*
 * Gives the abstract storage its entry points: instance() defers creation to the implementation
 * class, and the constructor only passes on the Qt parent.
 */
#include "attachment_file_storage/attachment_file_storage.h"

#include "attachment_file_storage/impl/attachment_file_storage_impl.h"

AttachmentFileStorage *AttachmentFileStorage::instance(KestroServer *server)
{
    return attachment_file_storage_impl::AttachmentFileStorageImpl::instance(server);
}

AttachmentFileStorage::AttachmentFileStorage(QObject *parent)
    : QObject(parent)
{
}

AttachmentFileStorage::~AttachmentFileStorage() = default;
