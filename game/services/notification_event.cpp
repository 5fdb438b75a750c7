/*
 * Runs the subscribed callbacks synchronously, before Raise returns to its caller.
 */
#include "game/services/notification_event.h"

void NotificationEvent::Raise() const {
    OnNotify.Raise();
}
