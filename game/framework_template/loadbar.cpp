/*
 * Lets a derived loader report its end to whoever started it.
 */
#include "game/framework_template/loadbar.h"

namespace Brightkit {

void Loadbar::CallOnStop() const {
    if (OnStop onStop = _onStop) onStop();
}

}  // namespace Brightkit
