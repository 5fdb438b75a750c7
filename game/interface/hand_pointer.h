#pragma once
// A pointing-hand hint that swings back and forth along X or Y while shown.

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace Shadehold::UserInterface {

class HandPointer : public Engine::Component {
public:
    // Activates the object, puts the anchored Y (or X) at the start position and swings it
    // to the end position over the duration, there and back forever (default ease). A swing
    // still running from an earlier Show is stopped first.
    void Show();
    void Hide();

    // Authored values.
    void SetVertical(bool vertical) { _vertical = vertical; }
    void SetStartPos(float position) { _startPos = position; }
    void SetEndPos(float position) { _endPos = position; }
    void SetDuration(float seconds) { _duration = seconds; }

    void OnCreate() override;
    // Kills the swing (completion requested: an endless loop just stops).
    void OnDisable() override;

private:
    bool _vertical = false;
    float _startPos = 0;
    float _endPos = 0;
    float _duration = 1;
    Engine::UI::RectRef _rectTransform;
};

}  // namespace Shadehold::UserInterface
