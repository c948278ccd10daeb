// Where the fixed emitters stand in the scene: their particles start there and their sounds come from there.
#pragma once

constexpr float glowFountainPlace[3] = {-2.0f, -3.0f, -15.0f};
// The red sparks; the smoke rises from the same vent.
constexpr float sparksPlace[3] = {22.0f, -3.0f, 15.0f};
