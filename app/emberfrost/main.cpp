// The game executable.
#include "app/emberfrost/game_app.h"
#include "app/emberfrost/options.h"

int main(int argc, char** argv) {
    ef::app::Options options;
    if (auto code = ef::app::parseOptions(argc, argv, options)) return *code;
    ef::app::GameApp app(std::move(options));
    return app.run();
}
