// An update-check library of another interface version, for the test that
// the program refuses it. Nothing but the three exported functions.
#include <cstdint>

class _UpdateCheck;

extern "C" __attribute__((visibility("default"))) std::int32_t PravikUpdateCheck_InterfaceVersion()
{
    return 999;
}

extern "C" __attribute__((visibility("default"))) _UpdateCheck* PravikUpdateCheck_Create(std::int32_t)
{
    return nullptr;
}

extern "C" __attribute__((visibility("default"))) void PravikUpdateCheck_Destroy(_UpdateCheck*) {}
