#include "game/services/ads/ads_settings.h"

#include <algorithm>

namespace Brightkit::Ads {

AdsSettings::AdsSettings(AdsSettingsDef def) : _def(std::move(def)) {
    // A step below 1 would divide by zero; the loader refuses one.
    _def.showInterEachLevel = std::max(1, _def.showInterEachLevel);
}

bool AdsSettings::CanShowInter(int levelIndex) const {
    const int level = levelIndex + 1;
    return level % _def.showInterEachLevel == 0 && level >= _def.showInterFromLevel;
}

bool AdsSettings::CanShowBanner(int levelIndex) const {
    return levelIndex + 1 >= _def.showBannerFromLevel;
}

}  // namespace Brightkit::Ads
