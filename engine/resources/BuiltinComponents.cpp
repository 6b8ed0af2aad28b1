#include "engine/resources/ComponentRegistry.h"

#include "engine/render/RegisterRenderComponents.h"
#include "engine/ui/RegisterUiComponents.h"

namespace engine {

// Every engine component that templates may name, one line each:
//   ComponentRegistry::Register("TypeName", factory);
void RegisterBuiltinComponents() {
    RegisterRenderComponents();
    RegisterUiComponents();
}

} // namespace engine
