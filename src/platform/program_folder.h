// The game reads models/ relative to the working folder: where that folder comes from on each system.
#pragma once

// On Windows the exe's own folder becomes the working folder; on Linux the launcher has already
// made the data's folder the working one, so nothing changes.
void workInProgramFolder();
