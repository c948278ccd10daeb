// Whether a click would take, from the camera and the bubble as they are, and why one did not.
#include "app/take_aid.h"

#include "app/camera.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/game_state.h"
#include "platform/test_events.h"
#include "render/drawing_state.h"
#include "render/overlay.h"
#include "render/take_sight.h"

#include <string>

PickView pickViewNow() { return {game.camera, windowExtent.windowWidth, windowExtent.windowHeight, settings.wireframe}; }

void updateTakeSight() { frameMarks.clickWouldTake = takeAimOf(pickViewNow(), game.carryBubble) == TakeAim::takes; }

void sayWhyNothingWasTaken(TakeAim aimAtClick, float nowMs)
{
    const char* why = takeMissText(aimAtClick);
    if (*why == '\0') return;
    showMissCue(why, nowMs);
    const std::string told = std::string("take missed: ") + why;
    writeTestEvent(told.c_str());
}
