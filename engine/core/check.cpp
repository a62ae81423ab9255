/*
 * Stops a debug build at the first failed check, while a build with NDEBUG logs it and carries on.
 */
#include "engine/core/check.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "engine/core/log.h"

namespace ef {

void failedCheck(const char* message) {
#ifndef NDEBUG
    std::fprintf(stderr, "check failed: %s\n", message);
    std::abort();
#else
    static std::mutex mutex;
    // Compares addresses, not text, so messages should be string literals: a reused buffer would
    // look already reported.
    static std::set<const char*> reported;
    {
        std::lock_guard lock(mutex);
        if (!reported.insert(message).second) return;
    }
    log::error(std::string("refused: ") + message, "runtime");
#endif
}

}  // namespace ef
