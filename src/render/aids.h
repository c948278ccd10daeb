// The aids a player reads at a glance: where the carried bubble would land and what that drop
// would clear. Drawn after the scene's own passes, left out of every pick.
#pragma once

// The frame's aids, after the particles and before the overlay; nothing in a frame that only picks.
void drawAids();
