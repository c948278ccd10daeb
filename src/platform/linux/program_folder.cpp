// Linux: the launcher script starts the game in its data's folder, so the working folder stays.
#include "platform/program_folder.h"

void workInProgramFolder() {}
