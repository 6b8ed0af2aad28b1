#include "engine/resources/ComponentRegistry.h"

namespace engine {

// Every engine component that templates may name, one line each:
//   ComponentRegistry::Register("TypeName", factory);
void RegisterBuiltinComponents() {}

} // namespace engine
