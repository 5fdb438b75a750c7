#pragma once
// The game's sounds, made in code: every clip is synthesised from its name, so the game
// ships no sound files and headless runs stay as they are. A clip name belongs to a family
// by its words ("survivor_step_2" is a footstep, "maw_kill_player" a kill, "lobby_music" the
// music, "ambience_cellar" the cellar's room); numbered variants and skins of one family differ by
// a seed taken from the whole name. The same name, length and rate always give the same samples.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.h"

namespace Shadehold::Content {

enum class SoundFamily {
    Footstep,       // a survivor's light step
    HeavyFootstep,  // the hunter's
    Scream,
    Heartbeat,     // the threat layer's heartbeat, when the hunter is near
    TensionPulse,  // the threat layer's low pulse, when the hunter is about
    Panic,         // the chased survivor's frightened breath
    Breathing,     // the exhausted loop
    StaminaRestored,
    HuntingDrone,  // the hunter's hunting loop
    ChasingSting,
    Attack,
    Kill,
    Unlock,
    Door,  // doors and the elevator
    WinJingle,
    LoseJingle,
    Coin,
    ArrowTick,  // the minigame's multiplier arrow
    Click,      // interface buttons
    Music,      // the dark music loop; a chapter's words pick its chords
    Ambience,   // a chapter's room: tone, creaks and the place's own life
    TaskLoop,   // working on a task
    TaskDone,   // a task completed
    PowerUp,    // a power-up fired; each name its own figure
};

// The chapter a clip name speaks of by its words: 0 the old house ("house"), 1 the upper
// floors ("floors", "upper"), 2 the grounds and cellar ("cellar", "grounds"); -1 for none.
int ChapterOfClip(std::string_view clipName);

// The family of a clip name, matched on its words ('_', '-', '.', ' ' and digits separate
// them, case ignored); nullopt for a name of no known family.
std::optional<SoundFamily> SoundFamilyOf(std::string_view clipName);
// Families played looping: their last sample runs on into their first.
bool IsLoopable(SoundFamily family);

// Mono samples of `family`, exactly lround(seconds * sampleRate) of them, in -1..1.
// Empty, with an error logged, for a length that is not positive or above ten minutes or
// a rate outside 8 kHz..192 kHz.
std::vector<float> SynthesizeSound(SoundFamily family, std::string_view clipName, float seconds,
                                   int sampleRate);
// The sound of a clip name; a name of no known family sounds as a click, with a warning.
std::vector<float> SynthesizeSound(std::string_view clipName, float seconds, int sampleRate);

// What the mixer calls for clips without samples.
Engine::AudioSampleProvider SoundSynthProvider();

}  // namespace Shadehold::Content
