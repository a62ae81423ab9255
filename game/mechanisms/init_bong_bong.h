#pragma once
// A bubble spawner. In random mode (lienTuc false) it makes one bubble every
// timeLienTuc seconds at a spawn point drawn from 0 to index2 - 1; in
// continuous mode it makes one bubble at each of the spawn points 0 to index
// every timeXuathien seconds. Every bubble plays the spawner's sound.
#include <vector>

#include "engine/core/component.h"
#include "game/mechanisms/warn_once.h"

namespace ef {
class AudioSource;
}

namespace ef::game {

class InitBongBong : public Component {
public:
    static constexpr const char* kClassName = "InitBongBong";
    static void describe(ClassBuilder<InitBongBong>& c);

    int index = 0;            // continuous mode: the highest spawn point used
    int index2 = 4;           // random mode: the number of spawn points drawn from
    float timeXuathien = 0;   // continuous mode: seconds before each batch
    float timeLienTuc = 3;    // random mode: seconds before each bubble
    std::vector<ObjectRef> pos;  // the spawn points
    TemplateRef bongBong;     // the bubble
    bool lienTuc = false;     // true: continuous mode

    Sequence init();   // random mode
    Sequence init2();  // continuous mode

    void onCreated() override;
    void onFrame() override;

private:
    // Plays the sound and makes a bubble at spawn point i; skips a point outside `pos`.
    void spawnAt(int i);

    int a_ = 0;              // the point drawn by the last random spawn
    bool xuatHien_ = true;   // ready: no spawn sequence is waiting
    Ref<AudioSource> audioNo_;
    WarnOnce missing_;
};

}  // namespace ef::game
