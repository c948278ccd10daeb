// The one file that calls OpenAL: buffers from the WAV files, a source per loop and a few for
// events, the listener at the camera; the rules of what sounds how come from sound_rules.
#include "audio/sound.h"

#include "assets/models_folder.h"
#include "audio/wav.h"
#include "platform/quiet_stderr.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdio>
#include <cstdlib>

namespace {
// Event sounds that may overlap: a drop with its group vanishing, the door, the fish and the win.
constexpr int eventVoiceCount = 12;

struct Voice {
    ALuint source = 0;
    Sound sound = Sound::ambience;
    Vec3f position{0.0f, 0.0f, 0.0f};
    bool started = false;  // an event voice given a sound that may still be playing
};

ALCdevice* device = nullptr;
ALCcontext* context = nullptr;
ALuint buffers[soundCount] = {};
std::vector<Voice> loopVoices;
Voice eventVoices[eventVoiceCount];
int nextEventVoice = 0;
bool worldPaused = false;
Listener listener = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}};
LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

void loadBuffers()
{
    alGenBuffers(soundCount, buffers);
    for (int i = 0; i < soundCount; ++i) {
        const char* path = soundKind(static_cast<Sound>(i)).path;
        WavSound wav;
        std::string problem;
        if (!readWav(path, wav, problem)) {
            if (!modelsFolderMissing()) std::fprintf(stderr, "%s: %s; that sound stays silent\n", path, problem.c_str());
            continue;
        }
        alBufferData(buffers[i], wav.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, wav.samples.data(),
                     static_cast<ALsizei>(wav.samples.size() * sizeof wav.samples[0]), wav.rate);
    }
}

ALint stateOf(const Voice& voice)
{
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state;
}

void placeVoice(const Voice& voice)
{
    if (soundKind(voice.sound).inWorld)
        alSource3f(voice.source, AL_POSITION, voice.position.x, voice.position.y, voice.position.z);
    alSourcef(voice.source, AL_GAIN, voiceGain(voice.sound, voice.position, listener));
}

// Sounds in the world are placed absolutely; the others stay at the listener.
void prepareVoice(Voice& voice, Sound sound, const Vec3f& where)
{
    voice.sound = sound;
    voice.position = where;
    const bool inWorld = soundKind(sound).inWorld;
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffers[static_cast<int>(sound)]));
    alSourcei(voice.source, AL_SOURCE_RELATIVE, inWorld ? AL_FALSE : AL_TRUE);
    if (!inWorld) alSource3f(voice.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(voice.source, AL_LOOPING, soundKind(sound).loops ? AL_TRUE : AL_FALSE);
    placeVoice(voice);
}

void placeListener()
{
    const Listener& l = listener;
    const ALfloat orientation[6] = {l.forward.x, l.forward.y, l.forward.z, l.up.x, l.up.y, l.up.z};
    alListener3f(AL_POSITION, l.position.x, l.position.y, l.position.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

ALuint newSource()
{
    ALuint source = 0;
    alGenSources(1, &source);
    return source;
}

// With the context current: the buffers, the event voices and the loops, all under our own fading.
void startMixing(const std::vector<Sound>& loops)
{
    alDistanceModel(AL_NONE);
    loadBuffers();
    placeListener();
    // The library's own resampler: the sounds are written at 48000 Hz, so at the usual output rates
    // there is little or nothing to resample, and none of it leaves images above the sounds.
    for (Voice& voice : eventVoices) voice.source = newSource();
    const Camera start;
    for (Sound loop : loops) {
        Voice voice;
        voice.source = newSource();
        prepareVoice(voice, loop, loopPosition(loop, start));
        alSourcePlay(voice.source);
        loopVoices.push_back(voice);
    }
}

void closeDevice()
{
    if (context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device != nullptr) alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
}

// Every voice that belongs to the world, to pause or to go on with.
template <typename Apply>
void forWorldVoices(Apply apply)
{
    for (Voice& voice : loopVoices)
        if (soundKind(voice.sound).inWorld) apply(voice);
    for (Voice& voice : eventVoices)
        if (soundKind(voice.sound).inWorld) apply(voice);
}
}  // namespace

bool startSound()
{
    stopSound();
    // Each back-end tried on the way may complain on its own; the game says it once, below.
    const int quiet = silenceStandardError();
    device = alcOpenDevice(nullptr);
    if (device != nullptr) context = alcCreateContext(device, nullptr);
    const bool ready = context != nullptr && alcMakeContextCurrent(context) == ALC_TRUE;
    restoreStandardError(quiet);
    if (!ready) {
        closeDevice();
        std::fputs("reefward: no sound device could be opened; the game runs without sound\n", stderr);
        // Said now, not at exit: the Windows runtime may hold standard error back once it was redirected.
        std::fflush(stderr);
        return false;
    }
    startMixing({std::begin(loopSounds), std::end(loopSounds)});
    static bool closesAtExit = false;
    if (!closesAtExit) closesAtExit = std::atexit(stopSound) == 0;
    return true;
}

bool startRenderedSound(int rate, const std::vector<Sound>& loops)
{
    stopSound();
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return false;
    const auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || renderSamples == nullptr) return false;
    device = openLoopback(nullptr);
    // Plain stereo panning, the same whatever the library would choose for headphones.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    if (device != nullptr) context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        closeDevice();
        return false;
    }
    startMixing(loops);
    return true;
}

void renderSound(std::int16_t* frames, int frameCount)
{
    if (device != nullptr && renderSamples != nullptr) renderSamples(device, frames, frameCount);
}

void stopSound()
{
    if (context == nullptr) return;
    for (const Voice& voice : loopVoices) alDeleteSources(1, &voice.source);
    for (Voice& voice : eventVoices) {
        alDeleteSources(1, &voice.source);
        voice = Voice();
    }
    alDeleteBuffers(soundCount, buffers);
    loopVoices.clear();
    nextEventVoice = 0;
    worldPaused = false;
    renderSamples = nullptr;
    closeDevice();
}

void playSound(Sound sound, const Vec3f& where)
{
    if (context == nullptr) return;
    // A free voice if there is one, else the one started longest ago gives way.
    int chosen = nextEventVoice;
    for (int i = 0; i < eventVoiceCount; ++i) {
        const int candidate = (nextEventVoice + i) % eventVoiceCount;
        const ALint state = stateOf(eventVoices[candidate]);
        if (state != AL_PLAYING && state != AL_PAUSED) {
            chosen = candidate;
            break;
        }
    }
    nextEventVoice = (chosen + 1) % eventVoiceCount;
    Voice& voice = eventVoices[chosen];
    alSourceStop(voice.source);
    prepareVoice(voice, sound, where);
    alSourcePlay(voice.source);
    voice.started = true;
}

void playPyramidCleared(const Vec3f& cagedFish)
{
    playSound(Sound::win, cagedFish);
    playSound(Sound::trapdoor, cagedFish);
}

void updateSound(const Camera& view, const Settings& chosen, bool paused)
{
    if (context == nullptr) return;
    listener = listenerOf(view);
    placeListener();
    alListenerf(AL_GAIN, masterGain(chosen));
    for (Voice& voice : loopVoices) {
        voice.position = loopPosition(voice.sound, view);
        placeVoice(voice);
    }
    // Only the event voices still sounding follow the listener: a frame asks little of the library.
    for (Voice& voice : eventVoices) {
        if (!voice.started) continue;
        const ALint state = stateOf(voice);
        voice.started = state == AL_PLAYING || state == AL_PAUSED;
        if (voice.started) placeVoice(voice);
    }
    if (paused && !worldPaused)
        forWorldVoices([](Voice& voice) {
            if (stateOf(voice) == AL_PLAYING) alSourcePause(voice.source);
        });
    if (!paused && worldPaused)
        forWorldVoices([](Voice& voice) {
            if (stateOf(voice) == AL_PAUSED) alSourcePlay(voice.source);
        });
    worldPaused = paused;
}
