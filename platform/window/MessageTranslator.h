#pragma once

namespace platform::detail {

// Starts turning Qt events of windows with a handle into window messages (once).
void ensureMessageTranslator();

} // namespace platform::detail
