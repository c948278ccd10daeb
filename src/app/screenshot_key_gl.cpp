// F12's picture: the finished frame read back before it is shown, written by the screenshot writer.
#include "app/screenshot_key.h"

#include "assets/screenshot.h"
#include "core/frame_clock.h"
#include "platform/pictures_folder.h"
#include "platform/test_events.h"
#include "render/overlay_note.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {
bool wanted = false;
}  // namespace

void askForScreenshot() { wanted = true; }

bool screenshotWanted() { return wanted; }

void saveWantedScreenshot()
{
    if (!wanted) return;
    wanted = false;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(windowExtent.windowWidth) * static_cast<std::size_t>(windowExtent.windowHeight) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The finished frame just before it is shown; the front buffer holds nothing to rely on.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, windowExtent.windowWidth, windowExtent.windowHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    const std::string line = saveScreenshot(picturesFolder(), local, windowExtent.windowWidth, windowExtent.windowHeight, rgb.data());
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    writeTestEvent(line.c_str());
    showOverlayNote(line, static_cast<float>(glutGet(GLUT_ELAPSED_TIME)));
}
