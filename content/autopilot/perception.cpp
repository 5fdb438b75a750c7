/*
 * Turns the running game's camera picture, audible voices and HUD widgets into the limited
 * knowledge a player would have, and keeps it for the pilot to query. Look drives it once a frame:
 * it resets on a new level, sets the clock, role, eye and facing, then reads the HUD, looks for
 * figures, listens, learns places and finally updates the run's record. The later steps lean on
 * the state set by the earlier ones, so the order matters. Free functions hold the models of
 * light, fog, sight and hearing, and the path queries go through the navigation mesh.
 */
#include "content/autopilot/perception.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "content/audio/sound_synth.h"
#include "content/autopilot/pilot_skill.h"
#include "content/levels/level_plan.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/interface/gameplay/alarm_screen.h"
#include "game/interface/gameplay/game_countdown.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_up_button.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/interface/gameplay/tasks/task_pointer.h"
#include "game/interface/gameplay/tasks/task_row.h"
#include "game/level_flow/gameplay_task.h"
#include "game/interface/gameplay/tasks/tasks_list.h"
#include "game/interface/gameplay/tasks/tasks_pointers_screen.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/level_exit.h"
#include "game/level_flow/levels_manager.h"
#include "game/level_flow/map.h"
#include "game/power_ups/power_up.h"

namespace Shadehold::Autopilot {
namespace {

// The least contrast with the fog an eye used to the dark picks out of a phone screen (of 0..1
// luminance: one and a half of 255 steps).
constexpr float VisibleContrast = 0.006f;
// The lamps' diffuse term for an average facing: (n·l · 0.8 + 0.2) over a half-turned surface.
constexpr float AverageDiffuse = 0.6f;
// A figure whose top stays below this lies on the floor.
constexpr float StandingHeight = 1.0f;
// Quieter than this, a voice is lost under the others (gain 0..1).
constexpr float AudibleGain = 0.02f;
// A wall between takes this share of a sound's loudness away.
constexpr float WallMuffle = 0.65f;
// Voices nearer the listener than this are the player's own.
constexpr float OwnSoundRadius = 0.8f;
// However quiet, a sound through a wall seems at most this many times as far as it is.
constexpr float MuffledSeemsFarther = 2.5f;
// The camera shows a place when its middle, this high, is in view and in sight.
constexpr float PlaceEyeHeight = 1.0f;
constexpr float PlaceSightRange = 22;  // metres: farther, the fog hides the room's shape
constexpr size_t PlacesCheckedPerFrame = 3;
constexpr int HearingFrames = 3;

// Alpha is left out here; SeeFigures carries it separately as the figure's opacity.
float Luminance(Engine::Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

Engine::Vector3 Flat(Engine::Vector3 v) {
    return {v.x, 0, v.z};
}

// Signed degrees from one flat direction to another, wrapped into (-180, 180]; positive turns from
// +z towards +x. A facing of 170 and a target at -170 differ by -340, which wraps to 20, the short
// way round. Neither vector needs unit length.
float BearingOf(Engine::Vector3 facing, Engine::Vector3 to) {
    float degrees =
        glm::degrees(std::atan2(to.x, to.z) - std::atan2(facing.x, facing.z));
    while (degrees > 180) degrees -= 360;
    while (degrees <= -180) degrees += 360;
    return degrees;
}

// The inverse of BearingOf: a unit vector on the ground at that bearing from the facing, so
// callers can multiply it by a distance directly.
Engine::Vector3 DirectionAt(Engine::Vector3 facing, float bearing) {
    const float yaw = std::atan2(facing.x, facing.z) + glm::radians(bearing);
    return {std::sin(yaw), 0, std::cos(yaw)};
}

// Only colliders on the Default layer block the line. A point practically at the eye counts as
// seen, which avoids casting a ray with no direction.
bool InSight(Engine::Vector3 eye, Engine::Vector3 point) {
    const Engine::Vector3 line = point - eye;
    const float distance = glm::length(line);
    if (distance < 1e-3f) return true;
    return !Engine::Physics::Raycast(eye, line, distance,
                                     Engine::Layers::MaskOf(Engine::Layers::Default));
}

// Viewport x and y run 0..1 across the picture and z is the depth. Without the near clip test a
// point behind the camera could pass as on screen.
bool InView(const Engine::Camera& eye, Engine::Vector3 point) {
    const Engine::Vector3 view = eye.WorldToViewportPoint(point);
    return view.z > eye.NearClip() && view.z < eye.FarClip() && view.x > 0 && view.x < 1 &&
           view.y > 0 && view.y < 1;
}

// "12.3 m" as printed by the task labels.
std::optional<float> Metres(const Engine::UI::Text* text) {
    if (!text) return std::nullopt;
    const std::string& s = text->GetText();
    float value = 0;
    // Parsing stops at the first character that is not part of the number, so the unit after it
    // does no harm; text that does not begin with a number gives nothing.
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc()) return std::nullopt;
    return value;
}

// "mm:ss" as printed by the timer.
std::optional<float> Clock(const Engine::UI::Text* text) {
    if (!text) return std::nullopt;
    const std::string& s = text->GetText();
    const size_t colon = s.find(':');
    if (colon == std::string::npos) return std::nullopt;
    int minutes = 0, seconds = 0;
    if (std::from_chars(s.data(), s.data() + colon, minutes).ec != std::errc() ||
        std::from_chars(s.data() + colon + 1, s.data() + s.size(), seconds).ec != std::errc()) {
        return std::nullopt;
    }
    // A text of "01:30" gives 1 * 60 + 30 = 90 seconds.
    return float(minutes * 60 + seconds);
}

// A widget counts as shown only if it and its parents are active; a null one counts as not shown,
// so callers pass optional widgets without checking them first.
bool Shows(const Engine::GameObject* object) {
    return object && object->ActiveInHierarchy();
}
bool Shows(const Engine::Component* widget) {
    return widget && Shows(&widget->GetGameObject());
}
bool Shows(const Engine::Transform* rect) {
    return rect && Shows(&rect->GetGameObject());
}

// The screen pixel at a widget's middle.
Engine::Vector2 ScreenMiddle(const Engine::Component& widget) {
    // Opposite corners average to the rectangle's middle wherever its pivot lies. The transform's
    // own position stands in when there is no rectangle.
    const auto* rect = Engine::UI::RectTransform::Of(widget);
    if (!rect) return Engine::Vector2(widget.GetTransform().Position());
    const std::array<Engine::Vector3, 4> corners = rect->WorldCorners();
    return Engine::Vector2((corners[0] + corners[2]) * 0.5f);
}

// Climbs from a body part to the highest ancestor reached through parents of the same layer, so
// that all renderers of one figure lead to one key. A parent on that layer holding several
// characters would merge them into a single figure.
const Engine::GameObject& CharacterOf(const Engine::GameObject& part) {
    const Engine::Transform* top = &part.GetTransform();
    while (top->Parent() && top->Parent()->GetGameObject().Layer() == part.Layer()) {
        top = top->Parent();
    }
    return top->GetGameObject();
}

}  // namespace

PerceivedAir AirOf(const Content::LevelLighting& lighting) {
    return {.ambient = Luminance(lighting.ambient),
            .fog = Luminance(lighting.fogColor),
            .fogDensity = lighting.fogDensity};
}

PerceivedAir AirOfLevel(const std::vector<Content::LevelPlan>& plans, std::string_view levelId) {
    for (const Content::LevelPlan& plan : plans) {
        if (plan.id == levelId) return AirOf(plan.lighting);
    }
    // An id that matches no plan gets the default air.
    return {};
}

// Estimates brightness at a point as the ambient light plus each lamp's share. No rays are cast,
// so walls do not shade a lamp here; sight lines are tested separately in FigureShows.
float LightAt(Engine::Vector3 point, std::span<Engine::Light* const> lights,
              const PerceivedAir& air) {
    float light = air.ambient;
    for (const Engine::Light* lamp : lights) {
        const Engine::Vector3 toLamp = lamp->GetTransform().Position() - point;
        const float d2 = glm::dot(toLamp, toLamp);
        const float range = lamp->Range();
        // Fades to zero at the lamp's range and is squared when added: at half the range it is 1 -
        // 0.25 = 0.75, so 0.5625 of the light is left.
        const float falloff = std::max(1 - d2 / (range * range), 0.0f);
        if (falloff <= 0) continue;
        float cone = 1;
        // A point right at the lamp has no direction to it, so it skips the cone and avoids a
        // division by zero.
        if (lamp->Type() == Engine::LightType::Spot && d2 > 1e-8f) {
            const float cosine = glm::dot(-toLamp / std::sqrt(d2), lamp->Direction());
            const float outer = std::cos(glm::radians(lamp->SpotAngle() * 0.5f));
            // The edge is soft: light rises from zero at the cone's rim to full a quarter of the
            // way, in cosine, towards the axis. For a 60 degree spot the rim is at 30 degrees off
            // the axis (cosine 0.866) and full light begins near 26 degrees (0.866 + 0.134 / 4 =
            // 0.8995).
            cone = std::clamp((cosine - outer) / std::max(1 - outer, 1e-3f) * 4, 0.0f, 1.0f);
            cone *= cone;
        }
        light += Luminance(lamp->GetColor()) * lamp->Intensity() * falloff * falloff * cone *
                 AverageDiffuse;
    }
    return light;
}

// A figure shows when it stands out enough from the fog and at least one of two points on it is in
// view with a clear line. The contrast test comes first, so a figure lost in the dark costs no
// raycasts.
bool FigureShows(const Engine::Camera& eye, const FigureLook& figure,
                 std::span<Engine::Light* const> lights, const PerceivedAir& air) {
    const Engine::Vector3 from = eye.GetTransform().Position();
    const Engine::Vector3 middle = figure.bounds.center;
    // The centre plus 0.35 of the height is 85% of the way up: 1.53 m on a figure 1.8 m tall. This
    // second point lets a figure behind low cover still be noticed.
    const Engine::Vector3 head =
        middle + Engine::Vector3(0, figure.bounds.size.y * 0.35f, 0);
    const float distance = glm::length(middle - from);
    const float lit = figure.albedo * LightAt(middle, lights, air) + figure.emission;
    // Contrast with the fog shrinks exponentially with distance. With a difference of 0.03 and a
    // density of 0.1, 0.011 is left at 10 m, which shows, and 0.004 at 20 m, which does not. A
    // dark figure against bright fog counts just as a bright one against dark fog.
    const float contrast =
        std::abs(lit - air.fog) * std::exp(-air.fogDensity * distance) * figure.opacity;
    if (contrast < VisibleContrast) return false;
    for (const Engine::Vector3& point : {middle, head}) {
        if (InView(eye, point) && InSight(from, point)) return true;
    }
    return false;
}

// Sorts a clip by the side that makes it. Clips with no known family, and families not listed,
// become Other, which HearVoices drops.
SoundKind SoundKindOf(std::string_view clipName) {
    const std::optional<Content::SoundFamily> family = Content::SoundFamilyOf(clipName);
    if (!family) return SoundKind::Other;
    switch (*family) {
        case Content::SoundFamily::HeavyFootstep:
        case Content::SoundFamily::HuntingDrone:
        case Content::SoundFamily::ChasingSting:
        case Content::SoundFamily::Attack:
        case Content::SoundFamily::Kill:
            return SoundKind::Hunter;
        case Content::SoundFamily::Footstep:
        case Content::SoundFamily::Scream:
        case Content::SoundFamily::Breathing:
            return SoundKind::Survivor;
        case Content::SoundFamily::Heartbeat:
            // Panic belongs to neither side, so the own-side filter in HearVoices lets it through
            // for both roles.
            return SoundKind::Panic;
        default:
            return SoundKind::Other;
    }
}

// Models what a listener makes of one voice: how loud it seems, from which bearing, and how far
// away. The distance is judged by loudness alone, so a wall makes the source seem farther off than
// it is.
HeardSound Hear(const Engine::Transform& listener, Engine::Vector3 source, float gain,
                float errorDegrees, const std::function<float(float)>& falloff) {
    HeardSound heard;
    const Engine::Vector3 at = listener.Position();
    heard.muffled = !InSight(at, source);
    heard.loudness = gain * (heard.muffled ? 1 - WallMuffle : 1);
    const Engine::Vector3 facing = Flat(listener.Forward());
    const Engine::Vector3 to = Flat(source - at);
    heard.bearing = BearingOf(glm::length(facing) > 1e-4f ? facing : Engine::Vector3(0, 0, 1), to) +
                    errorDegrees;
    // The distance at which the voice, heard in the open, would be this loud.
    const float trueDistance = glm::length(source - at);
    // Dividing by the gain leaves only the wall's share: the target is the true attenuation in the
    // open, and 0.35 of it through a wall.
    const float target = falloff(trueDistance) * heard.loudness / std::max(gain, 1e-6f);
    float near = 0, far = 100;
    // Bisects for the distance whose attenuation matches the target, which needs a falloff that
    // does not rise with distance. 24 halvings of 100 m leave an error far below a millimetre.
    for (int i = 0; i < 24; ++i) {
        const float middle = (near + far) * 0.5f;
        (falloff(middle) > target ? near : far) = middle;
    }
    // The lower bound matters where the falloff is flat close to the source, since the search then
    // slides towards zero. The upper bound limits the wall's effect: with a falloff of 1/d, a
    // source 4 m away behind a wall would seem 11.4 m off and is held to 10 m.
    heard.distance = std::clamp((near + far) * 0.5f, trueDistance, trueDistance * MuffledSeemsFarther);
    heard.guessedAt = at + DirectionAt(facing, heard.bearing) * heard.distance;
    heard.guessedAt.y = source.y;
    return heard;
}

// Remembers which level the knowledge belongs to. The private readers called from Look dereference
// it unchecked, so it must be set before they run.
struct Perception::Level {
    Engine::Ref<LevelOrganization::GameConfigurator> configurator;
};

Perception::Perception(PerceptionDef def) : _def(def) {}
Perception::~Perception() = default;
Perception::Perception(Perception&&) noexcept = default;
Perception& Perception::operator=(Perception&&) noexcept = default;

// Takes in one frame; false means that no level is running. It also returns true when the mode,
// camera or page is absent, but then only the clock, role and control flag are refreshed, so
// callers check Controllable before acting on the rest.
bool Perception::Look(PilotDice& dice) {
    auto* manager = LevelOrganization::LevelsManager::Instance();
    LevelOrganization::GameConfigurator* configurator = manager ? manager->CurrentLevel() : nullptr;
    if (!configurator) {
        // Dropping the level makes the next one count as new, while the observations stay readable
        // until it begins.
        _level.reset();
        return false;
    }
    if (!_level || _level->configurator.Get() != configurator) {
        // Replacing the whole object clears memory, clock and record in one go, with only the
        // definition carried over. The new-level flag and the level itself must be set after the
        // assignment, or it would wipe them.
        const PerceptionDef def = _def;
        *this = Perception(def);  // a new level: nothing is known of it yet
        _newLevel = true;
        _level = std::make_unique<Level>();
        _level->configurator = Engine::Ref<LevelOrganization::GameConfigurator>(configurator);
        if (LevelOrganization::Map* map = configurator->Map()) {
            for (const Engine::Bounds& section : map->GridSections()) {
                // Candidate places are the middles of the map's sections, moved onto walkable
                // floor so that routes can end there.
                _places.push_back(OnFloor(section.center));
            }
        }
        _knownPlaces.assign(_places.size(), _def.knowsLayout);
        // A pilot that does not know the layout learns the exit's place only when the exit's label
        // shows, in ReadHud.
        if (_def.knowsLayout && configurator->LevelExit()) {
            _exitPlace = configurator->LevelExit()->GetTransform().Position();
        }
    } else {
        _newLevel = false;
    }
    // Ages of memories and times in the record are measured on this clock, which adds up frame
    // times and starts over with each level.
    _now += Engine::Time::DeltaTime();
    GameModeLogic::GameMode* mode = configurator->CurrentGameMode();
    _role = !mode                   ? Role::None
            : mode->PlayerSurvivor() ? Role::Survivor
            : mode->PlayerHunter()   ? Role::Hunter
                                     : Role::None;
    const Engine::Camera* camera = configurator->PlayerCamera();
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    UserInterface::Gameplay::GameplayPage* page = ui ? ui->GameplayPage() : nullptr;
    if (!mode || !camera || !page) {
        _controllable = false;
        return true;
    }
    // While another camera has the screen, the pilot neither sees nor hears anything and has no
    // control, though the HUD is still read.
    const bool ownView = Engine::Camera::Main() == camera;
    _controllable = !mode->IsPaused() && ownView && Shows(page->MoveJoystick());
    const Engine::Transform& view = camera->GetTransform();
    _eye = view.Position();
    const Engine::Vector3 forward = Flat(view.Forward());
    // Looking straight up or down leaves no ground direction, so the last good facing is kept.
    if (glm::length(forward) > 1e-4f) _facing = glm::normalize(forward);
    // Converts half the vertical field of view to half the horizontal one, through tangents
    // because angles do not scale with the aspect: 60 degrees at an aspect of 2 gives about 49
    // degrees to each side, not 60.
    _halfFov = glm::degrees(
        std::atan(std::tan(glm::radians(camera->FieldOfView() * 0.5f)) * camera->Aspect()));

    // Needs the eye and facing set above, and must precede Record, which uses the alarm, timer and
    // key it reads.
    ReadHud();
    if (!ownView) {
        _seen.clear();
        _heard.clear();
    } else {
        SeeFigures();
        // Hearing takes in a sound over tens of milliseconds: a few looks a second do.
        if (++_framesSinceHearing >= HearingFrames) {
            _framesSinceHearing = 0;
            HearVoices(dice);
        }
        LearnPlaces();
    }
    Record();
    return true;
}

// Gathers the other side's enabled renderers into one look per character, then keeps those that
// stand and can be made out.
void Perception::SeeFigures() {
    _seen.clear();
    const Engine::Camera* camera = _level->configurator->PlayerCamera();
    const int wanted = _role == Role::Survivor ? Engine::Layers::Hunter : Engine::Layers::Survivor;
    // A handful of characters: a flat list beats a map.
    std::vector<std::pair<const Engine::GameObject*, FigureLook>> figures;
    for (Engine::Renderer* renderer : Engine::Renderer::EnabledRenderers()) {
        const Engine::GameObject& part = renderer->GetGameObject();
        if (part.Layer() != wanted) continue;
        const Engine::GameObject* character = &CharacterOf(part);
        auto entry = std::find_if(figures.begin(), figures.end(),
                                  [character](const auto& f) { return f.first == character; });
        if (entry == figures.end()) {
            // Albedo and opacity start at zero so that the maxima below come from the parts alone.
            figures.push_back({character, {.bounds = renderer->Bounds(), .albedo = 0, .opacity = 0}});
            // Adding to the vector may move its elements, so the iterator is taken afresh.
            entry = figures.end() - 1;
        } else {
            entry->second.bounds.Encapsulate(renderer->Bounds());
        }
        FigureLook& look = entry->second;
        if (const std::shared_ptr<Engine::Material> material = renderer->SharedMaterial()) {
            // The brightest and most opaque values among the parts stand for the whole figure,
            // even if they come from different parts.
            look.albedo = std::max(look.albedo, Luminance(material->color));
            look.emission = std::max(look.emission, Luminance(material->emission));
            look.opacity = std::max(look.opacity, material->color.a);
        }
    }
    for (const auto& [character, look] : figures) {
        // A figure lying on the floor is a body; a person sees it is no longer in the game.
        if (look.bounds.Max().y - character->GetTransform().Position().y < StandingHeight) continue;
        if (!FigureShows(*camera, look, Engine::Light::EnabledLights(), _def.air)) continue;
        const Engine::Vector3 feet = character->GetTransform().Position();
        _seen.push_back({feet, glm::length(Flat(feet - _eye))});
    }
}

// Turns audible voices into sounds with a guessed bearing and distance. The dice are drawn per
// placed voice in the order of the voice list, so changing the filters or that order changes the
// later draws of a seeded run.
void Perception::HearVoices(PilotDice& dice) {
    _heard.clear();
    const Engine::AudioListener* listener = Engine::AudioListener::Active();
    if (!listener) return;
    const Engine::Transform& ear = listener->GetTransform();
    auto& audio = Engine::Runtime::Current().GetService<Engine::AudioSystem>();
    for (const Engine::AudibleVoice& voice : audio.Audible()) {
        if (!voice.clip || voice.gain < AudibleGain) continue;
        const SoundKind kind = SoundKindOf(voice.clip->name);
        // The player's own character makes the sounds of its side.
        const SoundKind own = _role == Role::Hunter ? SoundKind::Hunter : SoundKind::Survivor;
        if (kind == SoundKind::Other || kind == own) continue;
        // A mostly flat voice has no direction. It is kept without a place: the survivor's pilot
        // cannot locate a threat by it, yet Record still counts it as a warning.
        if (voice.spatialBlend < 0.5f) {
            _heard.push_back({.kind = kind, .loudness = voice.gain, .placed = false});
            continue;
        }
        if (glm::length(voice.position - ear.Position()) < OwnSoundRadius) continue;
        // The source supplies the falloff curve, so a voice whose source is gone cannot be judged.
        const Engine::AudioSource* source = voice.source.Get();
        if (!source) continue;
        const float error = dice.Signed() * _def.localisationErrorDegrees;
        HeardSound heard = Hear(ear, voice.position, voice.gain, error, [source](float d) {
            return Engine::AudioSystem::Attenuation(*source, d);
        });
        // Checked again because a wall may have muffled it: a gain of 0.05 passes the first test
        // but drops to 0.0175 behind a wall.
        if (heard.loudness < AudibleGain) continue;
        heard.distance *= 1 + dice.Signed() * _def.distanceJudgement;
        // Worked out anew, since Hear placed the sound before the misjudged distance was applied.
        heard.guessedAt =
            ear.Position() + DirectionAt(Flat(ear.Forward()), heard.bearing) * heard.distance;
        heard.kind = kind;
        _heard.push_back(heard);
    }
}

// Rebuilds the HUD's state from the widgets. It relies on Look having found the interface and the
// page. The exit's place is not cleared with the rest, so once learned it outlasts the label.
void Perception::ReadHud() {
    UserInterface::Gameplay::GameplayPage* page = UserInterface::UISystem::Instance()->GameplayPage();
    const Engine::Camera* camera = _level->configurator->PlayerCamera();
    _tasks.clear();
    _taskCount = 0;
    _holdsKey = false;
    _exit.reset();
    if (auto* pointers = page->TasksPointersScreen(); pointers && pointers->Initialized()) {
        const auto& labels = pointers->Pointers();
        const auto& arrows = pointers->Arrows();
        _taskCount = int(labels.size());
        // Recovers a ground position from a label: the ray through its pixel gives the direction
        // and its printed metres the distance. An unreadable text counts as 0 m, which puts the
        // guess at the player's own spot.
        auto labelCue = [&](const UserInterface::Gameplay::Tasks::TaskPointer& label) {
            TaskCue cue;
            cue.onScreen = true;
            const Engine::Vector2 pixel = ScreenMiddle(label);
            cue.distance = Metres(label.DistanceField()).value_or(0);
            const Engine::Ray ray = camera->ScreenPointToRay(pixel);
            const Engine::Vector3 along = Flat(ray.direction);
            cue.guessedAt = _eye + (glm::length(along) > 1e-4f ? glm::normalize(along)
                                                               : _facing) * cue.distance;
            cue.guessedAt.y = 0;
            cue.bearing = BearingOf(_facing, cue.guessedAt - _eye);
            return cue;
        };
        // A new tick in the task list: the task just worked on is done.
        int ticks = 0;
        if (const auto* list = page->TasksList()) {
            for (const auto& row : list->Rows()) {
                ticks += row && Shows(row->CompleteImage()) ? 1 : 0;
            }
        }
        // Any change in the count forgets all remembered task places, so a finished task is not
        // recalled from memory. Tasks whose labels still show are remembered again in the loop
        // below.
        if (ticks != _ticksSeen) _taskSeen.clear();
        _ticksSeen = ticks;
        // Each task gives at most one cue, from the best source at hand: its label, else its
        // arrow, else a recent memory of its label. The index ties labels, arrows and memories
        // together, and hide_pilot uses it as the task's identity.
        for (size_t i = 0; i < labels.size(); ++i) {
            const auto seen = _taskSeen.find(int(i));
            if (const auto* label = labels[i].Get(); Shows(label)) {
                TaskCue cue = labelCue(*label);
                cue.index = int(i);
                _tasks.push_back(cue);
                _taskSeen[int(i)] = {cue.guessedAt, _now};
            } else if (i < arrows.size() && Shows(arrows[i].Get())) {
                // The arrow's right axis points at the task: up the screen is straight ahead.
                const Engine::Vector3 right = arrows[i]->Right();
                TaskCue cue;
                cue.index = int(i);
                // The screen angle runs anticlockwise from the right, the bearing clockwise from
                // the top: an arrow pointing up gives 90 - 90 = 0, right gives 90, left gives -90.
                // Pointing down and left, at -135, gives 225 and wraps to -135. The result never
                // falls below -90, so one wrap is enough.
                cue.bearing = 90 - glm::degrees(std::atan2(right.y, right.x));
                if (cue.bearing > 180) cue.bearing -= 360;
                _tasks.push_back(cue);
            } else if (seen != _taskSeen.end() && _now - seen->second.time <= _def.memorySeconds) {
                TaskCue cue;
                cue.index = int(i);
                cue.guessedAt = seen->second.at;
                cue.bearing = BearingOf(_facing, seen->second.at - _eye);
                _tasks.push_back(cue);
            }
        }
        // The pointer's mere presence means the key is held; its label may still be hidden, and
        // then only an earlier exit place is available.
        if (const auto* exit = pointers->ExitPointer()) {
            _holdsKey = true;
            if (Shows(exit)) {
                _exit = labelCue(*exit);
                _exitPlace = _exit->guessedAt;
            }
        }
    }
    _taskProgress.reset();
    if (const Engine::UI::Image* bar = page->TaskProgressBar(); Shows(bar)) {
        _taskProgress = bar->FillAmount();
    }
    _alarm = page->AlarmScreen() && page->AlarmScreen()->IsPulsing();
    const bool countdown = page->Countdown() && page->Countdown()->IsPlaying();
    _countdownSeen = _countdownSeen || countdown;
    const bool timerShown = Shows(page->TimerGO());
    _timer = timerShown ? Clock(page->TimerText()) : std::nullopt;
    // Without a visible timer, the hunt counts as on once a countdown has been seen and is over.
    // Seeing one is remembered for the level, since a stopped countdown alone could also mean one
    // that has not begun.
    _huntOn = timerShown || (_countdownSeen && !countdown);
    _powerUps.clear();
    _powerUpsUsable = false;
    if (auto* panel = page->PowerUpPanel(); panel && Shows(panel)) {
        // The buttons are listed even while the panel is not interactable, so users check this
        // flag as well.
        _powerUpsUsable = panel->IsInteractable();
        for (const auto& item : panel->Items()) {
            auto* button = item.Get();
            if (!button || !button->Button() || !button->PowerUp()) continue;
            _powerUps.push_back({.button = button->Button(),
                                 .aimed = button->PowerUp()->IsArmedByActivation(),
                                 .running = button->PowerUp()->Active});
        }
    }
}

// Goes round the places a few per frame to spread out the raycasts: with 60 places, each comes up
// every 20 frames. A place becomes known when its middle is seen, or within 2 m whatever the view,
// and stays known for the level.
void Perception::LearnPlaces() {
    if (_places.empty()) return;
    const Engine::Camera* camera = _level->configurator->PlayerCamera();
    // The minimum keeps a level with fewer than three places from checking one twice in a frame.
    for (size_t n = 0; n < std::min(PlacesCheckedPerFrame, _places.size()); ++n) {
        const size_t i = _nextPlaceCheck++ % _places.size();
        if (_knownPlaces[i]) continue;
        const Engine::Vector3 point = _places[i] + Engine::Vector3(0, PlaceEyeHeight, 0);
        if (glm::length(Flat(point - _eye)) < 2.0f ||
            (glm::length(point - _eye) < PlaceSightRange && InView(*camera, point) &&
             InSight(_eye, point))) {
            _knownPlaces[i] = true;
        }
    }
}

// Keeps the run's record: when the other side was first sighted and, for a survivor, how much
// warning came before being caught.
void Perception::Record() {
    if (_roundStart < 0) {
        // A hunter's round starts when the hunt is on and it can move; for other roles, control is
        // enough.
        const bool started = _role == Role::Hunter ? _huntOn && _controllable : _controllable;
        if (started) _roundStart = _now;
        if (_roundStart < 0) return;
    }
    if (_roundOver) return;
    const double t = RoundTime();
    const bool sighted = !_seen.empty();
    if (sighted && !_observations.firstSightingS) _observations.firstSightingS = t;
    if (_role != Role::Survivor) return;
    bool cue = sighted || _alarm;
    for (const HeardSound& sound : _heard) cue = cue || sound.kind == SoundKind::Hunter;
    if (cue) {
        // Cues closer together than the gap belong to one encounter; a longer silence starts a new
        // one, so the lead is measured from the latest approach and not from the first ever.
        if (t - _lastCue > EncounterGapSeconds) _encounterStart = t;
        _lastCue = t;
    }
    // The round is over for the player once its controls go: caught, out, or out of time.
    if (!_controllable) {
        _roundOver = true;
        // Losing control near the exit with the key in hand, or with the timer at its last second,
        // is not a catch and leaves no warning lead.
        const bool escaped = _holdsKey && _exitPlace && glm::length(Flat(*_exitPlace - _eye)) < 4;
        const bool timeUp = _timer && *_timer <= 1;
        if (!escaped && !timeUp && _encounterStart >= 0) {
            // First cue of the encounter at 40 s and control lost at 46.5 s gives a lead of 6.5 s.
            // With no cue at all the lead stays unset.
            _observations.warningLeadS = t - _encounterStart;
        }
    }
}

// Both ends are moved onto the floor first, so eye positions and rough guesses may be passed. On
// failure the corners are left untouched.
bool Perception::Way(Engine::Vector3 from, Engine::Vector3 to,
                     std::vector<Engine::Vector3>& corners) const {
    Engine::NavMeshPath path;
    if (!Engine::Runtime::Current().GetService<Engine::NavMesh>().CalculatePath(
            OnFloor(from), OnFloor(to), path)) {
        return false;
    }
    corners = path.corners;
    return true;
}

float Perception::WayLength(Engine::Vector3 from, Engine::Vector3 to) const {
    std::vector<Engine::Vector3> corners;
    // An unreachable place gets a huge but finite length, so it sorts behind reachable ones when
    // used as a cost.
    if (!Way(from, to, corners) || corners.empty()) return 1e6f;
    float length = 0;
    Engine::Vector3 previous = from;
    for (const Engine::Vector3& corner : corners) {
        length += glm::length(Flat(corner - previous));
        previous = corner;
    }
    // The sum starts and ends at the points as given, so the flat distance by which they were
    // moved onto the floor counts too.
    return length + glm::length(Flat(to - previous));
}

// Looks for walkable floor within 3 m. Failing that, the point comes back unchanged, so a result
// is not proof that it can be walked to.
Engine::Vector3 Perception::OnFloor(Engine::Vector3 point) const {
    Engine::NavMeshHit hit;
    if (Engine::Runtime::Current().GetService<Engine::NavMesh>().SamplePosition(point, hit, 3)) {
        return hit.position;
    }
    return point;
}

}  // namespace Shadehold::Autopilot
