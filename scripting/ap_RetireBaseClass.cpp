#include "scripting/ap_RetireBaseClass.h"

void TatRetireBaseClassLibrary::Init()
{
    retire_base_binding::DefineContribClasses(*FScripter);
    retire_base_binding::DefineMonthlyClasses(*FScripter);
    retire_base_binding::DefineAccountClasses(*FScripter);
    retire_base_binding::DefinePersonClasses(*FScripter);
    retire_base_binding::DefineLibraryBlock(Block());
}

void RegisterRetireBaseClassLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatRetireBaseClassLibrary>();
}
