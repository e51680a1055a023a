#include "scripting/ap_RetireBaseClass.h"

namespace retire_base_binding {

void DefineAccountClasses(script::TatScripter& /*aScripter*/)
{
    // The classes of this section are added by the work that binds them.
}

}   // namespace retire_base_binding
