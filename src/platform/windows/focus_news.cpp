// Windows tells no focus news here: its focus is the foreground window, cheap to ask at any time.
#include "platform/focus_news.h"

FocusNews focusNewsSinceLastLook() { return FocusNews::unwatched; }
