/*
 * Passes one integer to every live callback of the list.
 */
#include "game/services/int_event_so.h"

namespace Shadehold::CustomEvents {

void IntEventSO::Invoke(int value) const {
    OnRaised.Raise(value);
}

}  // namespace Shadehold::CustomEvents
