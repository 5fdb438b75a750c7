#pragma once
// Raised when a notification not seen before opened the app.

#include "game/services/callback_list.h"

class NotificationEvent {
public:
    Brightkit::CallbackList<> OnNotify;
    void Raise() const;
};
