// The browser program's build id. A wasm module has no build-id note and no file of its
// own to digest, so the build passes one in: a digest of the sources and libraries it was
// made from (web/build_id.cmake writes build_id.h whenever they change).
#include <string>

#include "build_id.h"
#include "platform/app/run_identity.hpp"

namespace bayline::app {

std::string buildId() { return BAYLINE_BUILD_ID; }

}  // namespace bayline::app
