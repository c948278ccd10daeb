// The one drawing state and the frame's marks, as the game starts.
#include "render/drawing_state.h"

DrawingState drawing;
FrameMarks frameMarks;
