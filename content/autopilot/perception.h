#pragma once
// What the autopilot perceives, and the only part of it that reads the running game. A person
// holding the phone has three sources, and so has the pilot:
// - the picture: the player camera's view. A figure shows when it lies inside the view, a
//   line from the eye to it is not cut by a wall, and it stands out of the fog: lit by the
//   ambient light, the lamps (as the lit shader lights it) and its own glow, then faded with
//   distance into the fog colour, its contrast with the fog must stay above what an eye picks
//   out on a dark screen. Figures are the renderers drawn on the characters' layers, grouped
//   by character; a figure lying down (a dead body) is told apart by its height.
// - the speakers: every audible voice of the mix, as the listener hears it: a loudness (the
//   mix's gain, muffled when a wall stands between), a direction from the listener's facing
//   off by a localisation error, a distance judged from the loudness (so a muffled sound
//   seems farther), and what it is by its sound (a heavy step, a drone, a light step).
// - the HUD as drawn: the task labels (where, and the distance they print), the arrows at the
//   edge (which way), the exit label, the task bar, the alarm, the countdown, the timer, the
//   alive count and the power-up buttons.
// Map knowledge: a place (a section of the map) is known once the camera has shown it; the
// practised player also knows the whole layout, exit included, from earlier rounds of the
// level. The walkable floor between two points stands for the way a person finds by looking
// at the walls around them as they walk.
//
// Nothing here reads a character's brain or state: the figures are what the renderers draw,
// the sounds what the mix plays, the player's own state what the screen shows.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace Engine {
class Camera;
class Light;
class Transform;
namespace UI {
class Button;
}
}  // namespace Engine
namespace Shadehold::LevelOrganization {
class GameConfigurator;
}
namespace Shadehold::Content {
struct LevelLighting;
struct LevelPlan;
}

namespace Shadehold::Autopilot {

class PilotDice;

// The level's air as the renderer draws it; by default a level's that names no lighting.
struct PerceivedAir {
    float ambient = 0.0814f;  // luminance of the light without a lamp
    float fog = 0.0207f;      // luminance of the fog colour
    float fogDensity = 0.05f;
};

// The air a level's lighting draws.
PerceivedAir AirOf(const Content::LevelLighting& lighting);
// The air of the level `levelId` among `plans`; the default air for a level not among them.
PerceivedAir AirOfLevel(const std::vector<Content::LevelPlan>& plans, std::string_view levelId);

// How a figure is drawn: its box and the brightest surface it shows.
struct FigureLook {
    Engine::Bounds bounds{};
    float albedo = 0.5f;    // luminance of its surface colour
    float emission = 0;     // luminance of its own glow
    float opacity = 1;
};

// The luminance a figure's surface shows at `point`: ambient plus the lamps' fall-off and
// cone, as the lit shader computes it (an average facing for the diffuse term).
float LightAt(Engine::Vector3 point, std::span<Engine::Light* const> lights,
              const PerceivedAir& air);
// Whether `eye` shows the figure: inside the view, not behind a wall (the "Default" layer),
// and standing out of the fog.
bool FigureShows(const Engine::Camera& eye, const FigureLook& figure,
                 std::span<Engine::Light* const> lights, const PerceivedAir& air);

enum class SoundKind { Hunter, Survivor, Panic, Other };
// What a clip sounds like, by its name's family.
SoundKind SoundKindOf(std::string_view clipName);

struct HeardSound {
    SoundKind kind = SoundKind::Other;
    float loudness = 0;         // the mix's gain, muffled by a wall
    bool muffled = false;
    bool placed = true;         // false for a sound without direction (a 2D voice)
    float bearing = 0;          // degrees from the facing, to the right positive (as YawTo)
    float distance = 0;         // metres, as judged from the loudness
    Engine::Vector3 guessedAt{0};
};
// A voice at `source` with mix gain `gain`, heard at `listener`. `errorDegrees` is how far off
// the direction is heard (signed); `falloff` gives the voice's fall-off at a distance, from
// which the distance is judged by the loudness.
HeardSound Hear(const Engine::Transform& listener, Engine::Vector3 source, float gain,
                float errorDegrees, const std::function<float(float)>& falloff);
inline bool IsBehind(const HeardSound& sound) {
    return sound.bearing > 90 || sound.bearing < -90;
}

struct PerceptionDef {
    float localisationErrorDegrees = 20;  // the largest error of a heard direction
    float distanceJudgement = 0.25f;      // the largest relative error of a judged distance
    bool knowsLayout = false;             // the layout was learned in earlier rounds
    float memorySeconds = 8;              // how long a task seen a moment ago is still in mind
    PerceivedAir air{};
};

enum class Role { None, Survivor, Hunter };

// A figure on screen this frame.
struct Sighting {
    Engine::Vector3 at{0};  // its feet
    float distance = 0;
};

// An open task as the HUD shows it.
struct TaskCue {
    int index = 0;            // the task's place in the level's task order
    bool onScreen = false;    // its label shows; else its arrow points at it, or the pilot
                              // remembers where its label stood a moment ago
    float distance = 0;       // metres, as printed (labels only)
    float bearing = 0;        // degrees from the facing, to the right positive (as YawTo)
    Engine::Vector3 guessedAt{0};  // labels only: along the label's line of sight
};

struct PowerUpCue {
    Engine::UI::Button* button = nullptr;
    bool aimed = false;    // its icon is a kind that fires at what it faces
    bool running = false;  // its timer shows
};

// What the pilot has found out by the end of the round, for the run's record.
struct PilotObservations {
    // Hide: seconds from the first threat cue of the encounter that killed the player (cues
    // less than EncounterGapSeconds apart make one encounter) to its death; empty if it lived.
    std::optional<double> warningLeadS;
    // Seconds into the round when the camera first showed a survivor (seek) or the hunter
    // (hide); empty if never.
    std::optional<double> firstSightingS;
};

class Perception {
public:
    static constexpr double EncounterGapSeconds = 5;

    explicit Perception(PerceptionDef def);
    ~Perception();
    Perception(Perception&&) noexcept;
    Perception& operator=(Perception&&) noexcept;

    // Takes in this frame's picture, sound and HUD; false when no level is on screen.
    bool Look(PilotDice& dice);

    // The last Look found a level it had not seen before (everything known was forgotten).
    bool NewLevel() const { return _newLevel; }
    Role PlayingAs() const { return _role; }
    // The player's character answers the controls (the round runs and the view is its own).
    bool Controllable() const { return _controllable; }
    // Seconds of the round so far (counting from the player's release); negative before.
    double RoundTime() const { return _roundStart < 0 ? -1 : _now - _roundStart; }
    double Now() const { return _now; }
    // The hunter is let go (hide) or the player's hunter is (seek): the countdown is over.
    bool HuntOn() const { return _huntOn; }

    Engine::Vector3 Eye() const { return _eye; }
    Engine::Vector3 Facing() const { return _facing; }  // flat, unit
    float HorizontalHalfFieldOfView() const { return _halfFov; }

    // Others seen this frame: the hunter (hide) or the standing survivors (seek).
    const std::vector<Sighting>& Seen() const { return _seen; }
    // Voices heard this frame, the player's own left out.
    const std::vector<HeardSound>& Heard() const { return _heard; }

    const std::vector<TaskCue>& Tasks() const { return _tasks; }
    int TaskCount() const { return _taskCount; }
    bool HoldsKey() const { return _holdsKey; }
    // The exit's label, while it shows.
    std::optional<TaskCue> ExitCue() const { return _exit; }
    // The exit's place once known (its label seen, or the learned layout).
    std::optional<Engine::Vector3> ExitPlace() const { return _exitPlace; }
    // The task bar while it shows: how full.
    std::optional<float> TaskProgress() const { return _taskProgress; }
    bool AlarmOn() const { return _alarm; }
    std::optional<float> TimerSeconds() const { return _timer; }
    const std::vector<PowerUpCue>& PowerUps() const { return _powerUps; }
    bool PowerUpsUsable() const { return _powerUpsUsable; }

    // The map's sections (their centres on the floor) and which are known.
    const std::vector<Engine::Vector3>& Places() const { return _places; }
    bool Known(size_t place) const { return _knownPlaces[place]; }
    // The walkable way between two points, as corners; false when there is none.
    bool Way(Engine::Vector3 from, Engine::Vector3 to, std::vector<Engine::Vector3>& corners) const;
    float WayLength(Engine::Vector3 from, Engine::Vector3 to) const;
    Engine::Vector3 OnFloor(Engine::Vector3 point) const;

    PilotObservations Observations() const { return _observations; }

private:
    struct Level;
    void SeeFigures();
    void HearVoices(PilotDice& dice);
    void ReadHud();
    void LearnPlaces();
    void Record();

    PerceptionDef _def;
    std::unique_ptr<Level> _level;
    bool _newLevel = false;
    Role _role = Role::None;
    bool _controllable = false;
    bool _huntOn = false;
    bool _countdownSeen = false;
    double _now = 0;
    double _roundStart = -1;
    bool _roundOver = false;
    Engine::Vector3 _eye{0};
    Engine::Vector3 _facing{0, 0, 1};
    float _halfFov = 45;
    std::vector<Sighting> _seen;
    std::vector<HeardSound> _heard;
    int _framesSinceHearing = 0;
    std::vector<TaskCue> _tasks;
    int _taskCount = 0;
    // Where each task's label was last seen, and when: a label the screen leaves out for a
    // moment (crowded by the task's own hint) is still in mind until a tick says it is done.
    struct TaskSeen {
        Engine::Vector3 at{0};
        double time = 0;
    };
    std::map<int, TaskSeen> _taskSeen;
    int _ticksSeen = 0;
    bool _holdsKey = false;
    std::optional<TaskCue> _exit;
    std::optional<Engine::Vector3> _exitPlace;
    std::optional<float> _taskProgress;
    bool _alarm = false;
    std::optional<float> _timer;
    std::vector<PowerUpCue> _powerUps;
    bool _powerUpsUsable = false;
    std::vector<Engine::Vector3> _places;
    std::vector<bool> _knownPlaces;
    size_t _nextPlaceCheck = 0;
    double _encounterStart = -1;
    double _lastCue = -1e9;
    PilotObservations _observations;
};

}  // namespace Shadehold::Autopilot
