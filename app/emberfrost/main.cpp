// The game executable.
#include "app/emberfrost/options.h"

int main(int argc, char** argv) {
    ef::app::Options options;
    if (auto code = ef::app::parseOptions(argc, argv, options)) return *code;
    return 0;
}
