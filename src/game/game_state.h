// The game's run-wide state in one place: what a kept game stores and a new game starts again.
#pragma once

#include "core/camera_pose.h"
#include "game/carry_bubble.h"
#include "game/particles.h"
#include "game/pyramid.h"
#include "game/session.h"

// Written by the game's rules and the drop (src/game/), and by the app's mouse look, movement, game
// course and keeping, which drive them; drawing, picking and sound only read it. Each program defines
// it once: the game with its start-up statics, the pure tests and tools with a pyramid built in memory.
struct GameState {
    Pyramid pyramid;
    CarryBubble carryBubble;
    GameSession session;
    GameCourse gameCourse;
    Camera camera;  // the eye orbiting the player fish, moved by mouse look and the swim keys
    // The four emitters, created by createParticleSystems: glow, red sparks, smoke, the fish's bubbles.
    ParticleSystem* glowEmitter = nullptr;
    ParticleSystem* redEmitter = nullptr;
    ParticleSystem* smokeEmitter = nullptr;
    ParticleSystem* bubbleEmitter = nullptr;
};

extern GameState game;
