/*
 * Gives the download task DAO its out-of-line virtual destructor, so its vtable is emitted here.
 */
#include "storage/storage_interface/dao/attachment_download_task_dao.h"

AttachmentDownloadTaskDao::~AttachmentDownloadTaskDao() = default;
