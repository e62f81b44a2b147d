#pragma once
// Registers the garage's customisation types (parts shop, part holders, paint, neon, plates).
namespace bayline {
class Registry;
}

namespace bayline::garage {

void registerCustomiseComponents(Registry& registry);

}  // namespace bayline::garage
