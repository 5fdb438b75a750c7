#pragma once
// The red alarm over the screen: while the hunter is within reach of the player's survivor
// (and, unless walls are ignored, in its line of sight), the image's alpha pulses between 0
// and the peak. Idle until Initialize; disabling it makes it idle again.
//
// The alarm grows with the hunter's nearness, walls or not, as its heartbeat does: the pulse's
// image closes in from the screen's edges (drawn larger the farther the hunter is), and a steady
// glow under it comes on at its own, wider radius (a clear first cue, about three seconds of
// the hunter's run away) and deepens to its peak at touching distance.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace Engine::UI {
class Image;
}
namespace Shadehold::Characters::Survivor {
class Survivor;
}
namespace Shadehold::Characters::Hunter {
class Hunter;
}

namespace Shadehold::UserInterface::Gameplay {

struct AlarmScreenDef {
    Engine::UI::Image* alarmImage = nullptr;  // full screen; only its alpha changes
    float frequency = 0.5f;    // seconds of one fade of the pulse (0 to the peak, or back)
    float distance = 10;       // alarm radius, world units
    bool ignoreWalls = false;  // true: distance alone raises the alarm
    float maxAlpha = 0.5f;     // peak alpha of the pulse
    Engine::UI::Image* glowImage = nullptr;  // the steady glow; may be absent
    float glowDistance = 14;    // world units within which the glow shows
    float glowMinAlpha = 0.12f;  // its alpha as the hunter comes within that
    float glowMaxAlpha = 0.4f;   // its alpha with the hunter at touching distance
    float farScale = 1.8f;  // the pulse image's scale with the hunter at the radius (1 at touch)
};

class AlarmScreen : public Engine::Component {
public:
    // Height above a character's position from which, and towards which, the sight ray runs.
    static constexpr float SightHeight = 1;

    explicit AlarmScreen(AlarmScreenDef def = {});

    // Watches these two from the next frame on.
    void Initialize(Characters::Survivor::Survivor* survivor, Characters::Hunter::Hunter* hunter);

    // Starts the endless pulse from alpha 0, unless one is already running.
    void StartScreenAnimation();
    // Ends the pulse (if one was ever started) and clears the image.
    void StopScreenAnimation();
    // Replaces the image's alpha, keeping its colour.
    void SetScreenAlpha(float alpha);
    static Engine::Vector3 AddY(Engine::Vector3 position, float y) {
        return position + Engine::Vector3(0, y, 0);
    }

    // 0 at the glow's radius and beyond, 1 with the hunter on the survivor.
    float Nearness() const { return _nearness; }
    bool IsInitialized() const { return _initialized; }
    bool IsPulsing() const { return _screenTween.IsActive() && _screenTween.IsPlaying(); }
    Engine::UI::Image* AlarmImage() const { return _alarmImage.Get(); }
    Engine::UI::Image* GlowImage() const { return _glowImage.Get(); }

    // Farther than the radius: stop. Within it: pulse when walls are ignored; otherwise a ray
    // from the survivor to the hunter decides: the hunter first hit pulses, anything else
    // stops, nothing hit leaves the pulse as it is.
    void OnUpdate() override;
    void OnDisable() override;

private:
    // The glow and the pulse image's size for the hunter at `distance`.
    void ShowNearness(float distance);

    Engine::Ref<Engine::UI::Image> _alarmImage;
    float _frequency;
    float _distance;
    bool _ignoreWalls;
    float _maxAlpha;
    Engine::Ref<Engine::UI::Image> _glowImage;
    float _glowDistance;
    float _glowMinAlpha;
    float _glowMaxAlpha;
    float _farScale;
    float _nearness = 0;
    Engine::Ref<Characters::Survivor::Survivor> _survivor;
    Engine::Ref<Characters::Hunter::Hunter> _hunter;
    Engine::Tweening::Tween _screenTween;
    bool _pulseStarted = false;
    bool _initialized = false;
};

}  // namespace Shadehold::UserInterface::Gameplay
