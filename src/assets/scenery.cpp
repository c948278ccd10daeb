// The one loaded scenery, empty until the loading fills it.
#include "assets/scenery.h"

Scenery scenery;
