#pragma once
// The default service of the game in a browser: a page serves nothing itself,
// so the room service is the WebSocket listener on the page's own host.
#include <optional>

#include "net/client/client_types.h"
#include "net/client/embedded_service.h"

namespace ef::net {

class PageService {
public:
    // The page's host on the WebSocket port (options.port is the ENet one).
    std::optional<ClientSettings> ensure(const EmbeddedOptions& options);
};

}  // namespace ef::net
