// Sound benchmark: what the game's sound costs the processor, as a share of one core. A minute of play
// at 60 frames a second: every loop playing, an event sound every half second, the listener
// circling the fish and the fish swimming, the listener and levels updated each frame.
//   rendered (default): mixed on this thread through the loopback device, so the processor time is
//                       the mixing and the updates alone, whatever the machine's sound system;
//   --device:           the default device as the game opens it, mixing on the library's own thread
//                       while this one updates in real time (ALSOFT_DRIVERS picks the back-end);
//                       where none opens, the same loop alone, to set the device's figure against.
#include "audio/sound.h"
#include "process_usage.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {
constexpr int rate = 44100;
constexpr int framesPerSecond = 60;
constexpr int eventEveryFrames = 30;
constexpr Sound events[] = {Sound::take,        Sound::drop,    Sound::vanishSmall, Sound::vanishMedium,
                            Sound::vanishLarge, Sound::refused, Sound::trapdoor,    Sound::freed};

// The camera of frame `frame`: the fish swims a wide circle round the pyramid and the eye circles it.
Camera cameraAt(int frame)
{
    const float t = static_cast<float>(frame) / framesPerSecond;
    Camera camera;
    camera.centre = {9.0f + 12.0f * std::cos(0.2f * t), 0.0f, 4.0f + 12.0f * std::sin(0.2f * t)};
    camera.eye = {camera.centre.x + 5.0f * std::cos(0.7f * t), 1.0f, camera.centre.z + 5.0f * std::sin(0.7f * t)};
    return camera;
}

// One frame of play: the listener and levels, and every half second an event at the fish.
void playFrame(int frame, const Settings& settings)
{
    const Camera camera = cameraAt(frame);
    updateSound(camera, settings, false);
    if (frame % eventEveryFrames == 0) {
        const Sound event = events[(frame / eventEveryFrames) % std::size(events)];
        playSound(event, camera.centre);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    int seconds = 60;
    bool device = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--device") == 0) {
            device = true;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--device] [--seconds N]\n", argv[0]);
            return 2;
        }
    }
    const std::vector<Sound> loops(std::begin(loopSounds), std::end(loopSounds));
    const bool started = device ? startSound() : startRenderedSound(rate, loops);
    if (!started && !device) {
        std::fprintf(stderr, "sound_bench: no loopback device\n");
        return 1;
    }
    const Settings chosen;
    const int frames = seconds * framesPerSecond;
    std::vector<std::int16_t> block(static_cast<std::size_t>(rate / framesPerSecond) * 2);
    double updating = 0;
    const double startCpu = processCpuMilliseconds();
    const auto startWall = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        const double before = processCpuMilliseconds();
        playFrame(frame, chosen);
        updating += processCpuMilliseconds() - before;
        if (device)
            std::this_thread::sleep_until(startWall + std::chrono::microseconds(1000000LL * (frame + 1) / framesPerSecond));
        else
            renderSound(block.data(), rate / framesPerSecond);
    }
    const double cpu = processCpuMilliseconds() - startCpu;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - startWall;
    stopSound();
    std::printf("%s: %d s of sound, %d frames, %d loops, an event every %d frames\n",
                !device ? "rendered" : started ? "default device" : "no device, the loop alone", seconds, frames,
                static_cast<int>(loops.size()), eventEveryFrames);
    std::printf("processor time %.1f ms in %.1f s of wall time: %.2f %% of one core per second of sound\n", cpu,
                wall.count(), cpu / (seconds * 10.0));
    std::printf("listener and level updates: %.1f us a frame\n", updating * 1000.0 / frames);
    return 0;
}
