/*
 * Only the base constructor and destructor; sending is left to subclasses.
 */
#include "kestro_server_core/src/push_notification_sender.h"

PushNotificationSender::PushNotificationSender(QObject *parent)
    : QObject(parent)
{
}

PushNotificationSender::~PushNotificationSender() = default;
