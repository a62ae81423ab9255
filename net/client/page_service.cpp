#include "net/client/page_service.h"

#include <emscripten/emscripten.h>

namespace ef::net {

std::optional<ClientSettings> PageService::ensure(const EmbeddedOptions& options) {
    ClientSettings settings;
    if (!options.server.service.appId.empty()) settings.appId = options.server.service.appId;
    settings.host = emscripten_run_script_string("location.hostname || '127.0.0.1'");
    settings.port = kDefaultWebSocketPort;
    return settings;
}

}  // namespace ef::net
