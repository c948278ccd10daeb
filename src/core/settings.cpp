// The one instance of the player's settings.
#include "core/settings.h"

Settings settings;
