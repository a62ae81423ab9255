// The end state of every shipped level after its solution, pinned as a hash of
// every body's pose and velocity and the frame it ended on. A change that alters
// the simulation (movement, physics, a mechanism, a level) changes the hash:
// when that is intended, run this test and take the new values it prints.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <map>

#include "engine/physics/body2d.h"
#include "tests/game/scenarios/content_level.h"
#include "tests/game/scenarios/shipped_solutions.h"

namespace ef::game::test {
namespace {

// Keyed by scene name. The tests run over shippedSolutions() and look their scene up here, so an
// entry alone starts no test, while a solution without an entry fails.
const std::map<std::string, std::uint64_t> kPinned = {
    {"easy-01", 0x95c83fa966bf4b6aull},
    {"easy-02", 0x08228916aca7e916ull},
    {"easy-03", 0x71cdccec1937f205ull},
    {"easy-04", 0xb3955e9f6036778cull},
    {"easy-05", 0x8dcd4d8490ee28f2ull},
    {"easy-06", 0x35c180cb6bfd5a85ull},
    {"easy-07", 0x038c6fa50c5dd763ull},
    {"easy-08", 0x853b500bc991f1bcull},
    {"easy-09", 0x534a06ea1f045b9full},
    {"easy-10", 0x661f8bbbc44864ceull},
    {"easy-11", 0x77c451d89093f5e2ull},
    {"easy-12", 0xb1fe47f7fb12a41full},
    {"easy-13", 0x48b893b9f62484acull},
    {"easy-14", 0xac926ed4b498c3c4ull},
    {"easy-15", 0xd11b923fc08b7d7full},
    {"easy-16", 0x0dd11a0de77bd7faull},
    {"easy-17", 0xea25678d94d4c458ull},
    {"easy-18", 0x8d6ccc0a1195c514ull},
    {"easy-19", 0xceb7fecb3e4ab3edull},
    {"easy-20", 0xc03563ce94370ae0ull},
    {"normal-01", 0xf74ed1a8be4f34d9ull},
    {"normal-02", 0x17e1ed07f4e3044cull},
    {"normal-03", 0xb3299405df97ca10ull},
    {"normal-04", 0xf97f4239ef2dc8ffull},
    {"normal-05", 0xf78da6c83cbeaeb0ull},
    {"normal-06", 0x7c6a5286d2907c21ull},
    {"normal-07", 0x8e7a476080e3d844ull},
    {"normal-08", 0x531e11cc2acb6e4cull},
    {"normal-09", 0xb1cf3aeeb5acbaabull},
    {"normal-10", 0xe209650b9318293aull},
    {"normal-11", 0xf54d764f6fc4787aull},
    {"normal-12", 0x1d7934cf6077c67cull},
    {"normal-13", 0x35e772670831cb6full},
    {"normal-14", 0x039a73d3a264c5f6ull},
    {"normal-15", 0xff1f4cb8e03031f0ull},
    {"normal-16", 0x558b154907aa7537ull},
    {"normal-17", 0x62163042ce8e36b4ull},
    {"normal-18", 0x09ceafe1183ac377ull},
    {"normal-19", 0x9cd2386eb1dd52baull},
    {"normal-20", 0x416b15aa105900d7ull},
    {"normal-21", 0xa85f141bdb44de1full},
    {"normal-22", 0x4647540e527b32e4ull},
    {"normal-23", 0xf380b2fa040c701eull},
    {"normal-24", 0xf500a697d4f5fc4cull},
    {"normal-25", 0xa37e8b5752e56ac3ull},
    {"normal-26", 0x32c9be452fdefb8full},
    {"normal-27", 0x533e55b1728e1a15ull},
    {"normal-28", 0x8634d5dc799f7b13ull},
    {"normal-29", 0x9f1398ee185a5595ull},
    {"normal-30", 0xf4da2da2434f15b6ull},
};

// Runs one test for each scene name: endStateHash() plays the solution to its end and folds the
// result into one number, which the test compares with the scene's entry in kPinned.
class EndStateHashTest : public ContentLevelTest, public ::testing::WithParamInterface<std::string> {
protected:
    std::uint64_t endStateHash(const std::string& scene) {
        InputManager::fire = false;  // as the executable starts
        start(scene, readSolution(scene));
        unsigned long long frame = 0;
        // Ends when the solution quits, or after 10800 frames, which is three minutes at 60 frames
        // a second. A run that hits the limit is still hashed, with 10800 as its frame count.
        for (; !runtime.quitRequested() && frame < 60ull * 180; ++frame) {
            // The player goes before the frame and gets the same step, so that its input is in
            // place when the runtime advances. Swapping the two calls would delay the input by a
            // frame and change the hashes.
            player->beforeFrame(1.0 / 60.0);
            runtime.frame(1.0 / 60.0);
        }
        std::uint64_t h = 14695981039346656037ull;
        // The xor and multiply of FNV-1a, taken over a whole 64-bit value instead of single bytes.
        // The multiplication wraps, and the order of the values counts, so reordering the calls to
        // mix changes every hash.
        auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        // Takes the exact bits with no tolerance: even 0.0 and -0.0 differ, as 0x00000000 and
        // 0x80000000.
        auto mixFloat = [&mix](float f) { mix(std::bit_cast<std::uint32_t>(f)); };
        mix(frame);
        std::vector<Body2D*> bodies;
        // Bodies are hashed in the order this walk finds them, so reordering objects in a level
        // can change its hash though nothing moves differently.
        for (Object* root : runtime.roots()) root->getComponentsInChildren(bodies, true);
        for (const Body2D* b : bodies) {
            const Vec3 p = b->object().transform().position();
            // Five values for each body: x, y, the turn about z and the two parts of the velocity.
            // A difference in depth or in spin speed alone goes unnoticed.
            mixFloat(p.x);
            mixFloat(p.y);
            mixFloat(b->object().transform().rotation().eulerZ());
            mixFloat(b->velocity().x);
            mixFloat(b->velocity().y);
        }
        return h;
    }
};

TEST_P(EndStateHashTest, TheLevelEndsWhereItIsPinned) {
    const std::string& scene = GetParam();
    const std::uint64_t h = endStateHash(scene);
    // Printed before the checks, so the value appears even when the scene has no entry. The line
    // has the form of a kPinned row, and the padding to 16 digits keeps leading zeros, as in
    // 0x038c6fa50c5dd763 for easy-07.
    std::printf("    {\"%s\", 0x%016llxull},\n", scene.c_str(), static_cast<unsigned long long>(h));
    auto it = kPinned.find(scene);
    // Must stop the test here, as the next line dereferences the iterator.
    ASSERT_NE(it, kPinned.end()) << scene << " has no pinned end state";
    EXPECT_EQ(h, it->second) << scene << ": the simulation changed";
}

INSTANTIATE_TEST_SUITE_P(Levels, EndStateHashTest, ::testing::ValuesIn(shippedSolutions()), sceneTestName);

}  // namespace
}  // namespace ef::game::test
