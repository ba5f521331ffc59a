/*
 * Balances CoUninitialize with a successful CoInitializeEx, S_FALSE included; both must run on the
 * same thread.
 */
#include "platform/os/ComApartment.h"

#include <objbase.h>

namespace platform {

ComApartment::ComApartment()
    : m_bStarted(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

ComApartment::~ComApartment() {
    if (m_bStarted) {
        CoUninitialize();
    }
}

}  // namespace platform
