/*
 * On Linux the constructor and destructor do no work of their own.
 */
#include "platform/os/ComApartment.h"

namespace platform {

ComApartment::ComApartment() = default;
ComApartment::~ComApartment() = default;

}  // namespace platform
