// The size of the one window the GL tests draw into.
#pragma once

constexpr int testWindowWidth = 640;
constexpr int testWindowHeight = 480;
