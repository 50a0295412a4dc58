// The library's three exported C functions; everything else in the library
// is hidden (built with hidden visibility).
#include "updatecheck/UpdateCheck.h"
#include "updatecheck/UpdateCheckApi.h"

#define PRAVIK_UPDATE_CHECK_EXPORT extern "C" __attribute__((visibility("default")))

PRAVIK_UPDATE_CHECK_EXPORT std::int32_t PravikUpdateCheck_InterfaceVersion()
{
    return PravikUpdateCheckInterfaceVersion;
}

PRAVIK_UPDATE_CHECK_EXPORT _UpdateCheck* PravikUpdateCheck_Create(std::int32_t InterfaceVersion)
{
    if (InterfaceVersion != PravikUpdateCheckInterfaceVersion)
        return nullptr;
    return new UpdateCheck();
}

PRAVIK_UPDATE_CHECK_EXPORT void PravikUpdateCheck_Destroy(_UpdateCheck* Object)
{
    delete static_cast<UpdateCheck*>(Object);
}
