/*
 * Opens SDL's default output and lets its audio thread pull samples from the mixer through fill().
 * start() stores the mixer before the device runs, because fill() dereferences it, so the mixer
 * must outlive the open device. If opening fails, device_ stays 0 and update() advances the mixer
 * by elapsed time instead.
 */
#include "engine/sdl/sdl_audio_device.h"

#include <SDL.h>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_clip.h"
#include "engine/core/log.h"

namespace ef {

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::start(Mixer& mixer) {
    mixer_ = &mixer;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log::warning(std::string("no audio: ") + SDL_GetError(), "audio");
            return;
        }
        ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = SoundClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels_);
    want.samples = 1024;
    want.callback = &SdlAudioDevice::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to the device's format
    if (device_ == 0) {
        log::warning(std::string("no audio device: ") + SDL_GetError(), "audio");
        return;
    }
    log::info(std::string("audio device open (") + SDL_GetCurrentAudioDriver() + ")", "audio");
    // A new device starts paused, so no callback runs until this call.
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioDevice::update(double realSeconds) {
    if (device_ == 0 && mixer_) mixer_->advanceSeconds(realSeconds);
}

void SdlAudioDevice::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // Bytes to frames: 8192 bytes are 2048 floats, or 1024 frames of two channels.
    int frames = bytes / static_cast<int>(sizeof(float)) / device->channels_;
    device->mixer_->mix(reinterpret_cast<float*>(stream), frames, device->channels_);
}

}  // namespace ef
