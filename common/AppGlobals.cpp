/*
 * Defines the shared record zeroed: empty tag, no report window yet.
 */
#include "common/AppGlobals.h"

AppGlobals g_AppGlobals = {};
