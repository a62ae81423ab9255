#pragma once
// The sound device through SDL: 44.1 kHz stereo float output pulled from the
// mixer on SDL's audio thread. Without a device (none present, or SDL refuses)
// it logs a warning and keeps the voices moving silently, as headless does.
#include <cstdint>

#include "engine/audio/audio_backend.h"

namespace ef {

class SdlAudioDevice : public AudioBackend {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void start(Mixer& mixer) override;
    void update(double realSeconds) override;
    bool open() const { return device_ != 0; }
    bool audible() const override { return open(); }

private:
    static void fill(void* self, std::uint8_t* stream, int bytes);

    Mixer* mixer_ = nullptr;
    std::uint32_t device_ = 0;
    int channels_ = 2;
    bool ownsSubsystem_ = false;
};

}  // namespace ef
