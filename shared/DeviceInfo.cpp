/*
 * Defines the global device table; constinit makes the build fail if it needs run-time
 * initialisation.
 */
#include "shared/DeviceInfo.h"

constinit CDeviceInfo theDeviceInfo;
