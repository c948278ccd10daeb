// Start-up: the meshes and the pyramid, then (with a window) light 0, the material colours and the
// loading sequence with its console lines.
#pragma once

// Once the command line is read and before the window opens: the scenery meshes, then the
// pyramid's meshes, its seeding and its bubbles.
void loadMeshesAndBuildPyramid();
void loadResources();
void setUpLight();
