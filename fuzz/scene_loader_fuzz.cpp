// Fuzzes the scene loader. The input is a map file standing in the test
// fixture's content folder, so it can place the fixture's templates. The loader
// may only refuse with a SceneError, and a map it accepts must create its
// objects without an error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/scene/scene_test_components.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        ef::test::registerSceneTestComponents(ef::ClassRegistry::global());
        ef::log::configure(ef::log::Level::Error, "");
        return true;
    }();
    static ef::SceneLoader loader(EF_FUZZ_CONTENT_DIR);
    (void)ready;
    std::shared_ptr<const ef::ObjectTree> tree;
    try {
        tree = loader.loadSceneText("scenes/fuzz.tmj", std::string(reinterpret_cast<const char*>(data), size));
    } catch (const ef::SceneError&) {
        return 0;
    }
    ef::Runtime runtime;
    loader.install(runtime);
    ef::log::Capture capture;
    runtime.instantiateTree(*tree);
    for (const auto& line : capture.lines()) {
        std::fprintf(stderr, "accepted map fails to instantiate: %s\n", line.message.c_str());
        std::abort();
    }
    return 0;
}
