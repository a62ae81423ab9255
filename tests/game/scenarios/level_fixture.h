/*
 * Gives tests a running game without level files: the fixture's constructor adds the systems to
 * one Runtime, builders such as block() and character() create objects in it, and frames() moves
 * it on. The builders return references to objects the runtime holds, so a test keeps no
 * ownership. The preference store, the recorded sounds and the logs are members beside the
 * runtime, there for a test to set up or inspect.
 */
#pragma once
// A runtime with physics, audio (recorded), animation and user interface, and
// builders for small level pieces made in code: ground, characters, pools,
// buttons. Frames are 1/60 s, as headless runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/body2d.h"
#include "engine/physics/disc_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rect_collider2d.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui_system.h"
#include "game/characters/fire_controller.h"
#include "game/characters/ice_controller.h"
#include "game/core/tags.h"
#include "game/core/touch_button.h"
#include "game/level/input_manager.h"

namespace ef::game::test {

// A character is one unit tall; a disc gives its feet and sides one contact each.
inline constexpr float kCharacterHeight = 1;
// The disc is 0.8 wide and reaches from the feet to 0.8 above them, so the top 0.2 of the
// character has no collider.
inline constexpr float kCharacterRadius = 0.4f;

class LevelTest : public ::testing::Test {
protected:
    LevelTest() {
        ContentPaths::setRoot(EF_CONTENT_DIR);
        PrefStore::setCurrent(&prefs);
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move below, which leaves the unique_ptr empty. The audio system owns
        // the backend from then on.
        sounds = backend.get();
        runtime.addSystem(std::make_unique<PhysicsWorld>(runtime));
        runtime.addSystem(std::make_unique<AudioSystem>(runtime, std::move(backend)));
        runtime.addSystem(std::make_unique<AnimationSystem>());
        runtime.addSystem(std::make_unique<UiSystem>(runtime));
        // A static that outlives each test, so it is set again here; a test that wants the ice
        // character first changes it afterwards.
        InputManager::fire = true;
    }
    // The current store is a pointer to a member, so it is cleared before the members are
    // destroyed.
    ~LevelTest() override { PrefStore::setCurrent(nullptr); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.frame(1.0 / 60.0);
    }
    Input& keys() { return runtime.input(); }

    // A static box with its top edge at `top`.
    Object& block(const std::string& name, float left, float right, float top, float height = 1,
                  const char* tag = tags::kGround) {
        Object& o = runtime.createObject(name);
        o.setTag(tag);
        // The position is the centre of the box: left -12, right 14, top 0 and height 1 give the
        // centre (1, -0.5) and the size 26 by 1.
        o.transform().setPosition({(left + right) * 0.5f, top - height * 0.5f, 0});
        o.addComponent<RectCollider2D>()->setSize({right - left, height});
        return o;
    }
    // A pool: a solid floor with a trigger over it, both tagged `tag`.
    Object& pool(const char* tag, float left, float right, float top) {
        Object& floor = block(std::string(tag) + " pool", left, right, top, 0.5f, tag);
        Object& surface = runtime.createObject(std::string(tag) + " surface", &floor.transform());
        surface.setTag(tag);
        // Relative to the floor's centre. Both boxes are 0.5 high, so half a unit up puts the
        // trigger exactly on the floor: with the top at 0.01 it spans 0.01 to 0.51.
        surface.transform().setLocalPosition({0, 0.5f, 0});
        auto* trigger = surface.addComponent<RectCollider2D>();
        trigger->setSize({right - left, 0.5f});
        trigger->setTrigger(true);
        return floor;
    }

    // A character standing with its feet at (x, feet): body, collider, jump
    // sound, death sound, optional animation machine, glow and marker.
    template <class C>
    C& character(float x, float feet, bool animated = false) {
        // Any type other than FireController gets the ice character's name, tag and animations.
        const bool fire = std::is_same_v<C, FireController>;
        Object& o = runtime.createObject(fire ? "PlayerRBoy" : "PlayerBGirl");
        o.setTag(fire ? tags::kFire : tags::kIce);
        o.transform().setPosition({x, feet + kCharacterHeight * 0.5f, 0});
        auto* body = o.addComponent<Body2D>();
        // The collider is a disc, which could otherwise roll and turn the character with it.
        body->setFixedRotation(true);
        auto* collider = o.addComponent<DiscCollider2D>();
        collider->setRadius(kCharacterRadius);
        // Lowers the disc so that its bottom meets the feet: 0.4 - 0.5 puts its centre 0.1 below
        // the character's, and 0.4 further down is the feet at -0.5.
        collider->setOffset({0, kCharacterRadius - kCharacterHeight * 0.5f});
        collider->setFriction(0);
        o.addComponent<AudioSource>()->clip = SoundRef{"sounds/jump.json"};
        if (animated)
            o.addComponent<Animator>()->setController(
                AnimationRef{fire ? "animations/fire_character.json" : "animations/ice_character.json"});
        // The death sound has a source on a child object, so the jump clip on the character's own
        // source stays as it is.
        Object& death = runtime.createObject("audioDie", &o.transform());
        auto* deathSound = death.addComponent<AudioSource>();
        deathSound->clip = SoundRef{"sounds/death.json"};
        // Added once the body, collider, sounds and any animator are in place. Its references are
        // filled in right after, before a frame runs.
        C* c = o.addComponent<C>();
        c->audioDie = deathSound;
        c->sang = &runtime.createObject("sang", &o.transform());
        c->arrow = &runtime.createObject("arrow", &o.transform());
        return *c;
    }

    touchButton& button(const std::string& name) {
        Object& o = runtime.createObject(name);
        o.setLayer(Object::kUiLayer);
        return *o.addComponent<touchButton>();
    }

    static Vec3 positionOf(const Component& c) { return c.object().transform().position(); }
    // Needs a Body2D on the component's object, as the result of the lookup is not checked.
    static float vy(const Component& c) { return c.object().getComponent<Body2D>()->velocity().y; }
    int plays(const char* clip) const { return sounds->plays(clip); }

    // Declared first and so destroyed last, after the store and the log capture.
    Runtime runtime;
    PrefStore prefs;
    // Not owned: it points into the audio system and is valid only while the runtime lives.
    NullAudioBackend* sounds = nullptr;
    log::Capture logs;
};

}  // namespace ef::game::test
