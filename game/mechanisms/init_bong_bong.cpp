/*
 * Spawns bubbles in a repeated cycle of wait and spawn, with xuatHien_ as the gate between frames
 * and sequences. onFrame starts a sequence only while the gate is open; the sequence shuts it
 * before waiting and opens it afterwards. The mode is read at each start, so a change of lienTuc
 * takes effect after the current wait.
 */
#include "game/mechanisms/init_bong_bong.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"

namespace ef::game {

void InitBongBong::describe(ClassBuilder<InitBongBong>& c) {
    c.field("index", &InitBongBong::index)
        .field("index2", &InitBongBong::index2)
        .field("timeXuathien", &InitBongBong::timeXuathien)
        .field("timeLienTuc", &InitBongBong::timeLienTuc)
        .field("pos", &InitBongBong::pos)
        .field("bongBong", &InitBongBong::bongBong)
        .field("lienTuc", &InitBongBong::lienTuc)
        .sequence("init", &InitBongBong::init)
        .sequence("init2", &InitBongBong::init2);
}

void InitBongBong::onCreated() { audioNo_ = object().getComponent<AudioSource>(); }

void InitBongBong::onFrame() {
    if (!xuatHien_) return;
    if (lienTuc) startSequence(init2(), "init2");
    else startSequence(init(), "init");
}

Sequence InitBongBong::init() {
    // Drawn before the wait, so a change of index2 during the wait affects only the following
    // bubble.
    a_ = runtime().random().range(0, index2);
    xuatHien_ = false;
    co_await waitSeconds(timeLienTuc);
    xuatHien_ = true;
    spawnAt(a_);
}

Sequence InitBongBong::init2() {
    xuatHien_ = false;
    co_await waitSeconds(timeXuathien);
    xuatHien_ = true;
    // The bound is inclusive, unlike index2 in random mode: index 2 makes three bubbles, at points
    // 0, 1 and 2.
    for (int i = 0; i <= index; ++i) spawnAt(i);
}

void InitBongBong::spawnAt(int i) {
    // The sign is tested before the cast, which would turn -1 into a huge index, and the size
    // before pos is read.
    const bool inside = i >= 0 && static_cast<std::size_t>(i) < pos.size() && pos[static_cast<std::size_t>(i)];
    if (!inside || !bongBong) {
        missing_.check(false, *this,
                       "spawn point " + std::to_string(i) + " is not in pos (" + std::to_string(pos.size()) +
                           " points) or there is no bongBong template; no bubble there");
        return;
    }
    if (AudioSource* a = audioNo_.get()) a->play();
    const Transform& at = pos[static_cast<std::size_t>(i)]->transform();
    runtime().instantiate(bongBong, at.position(), at.rotation());
}

}  // namespace ef::game
