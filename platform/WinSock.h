// The Windows Sockets address records, with their Windows layout: the device table
// stores them byte for byte.
#pragma once

#include "WinTypes.h"

struct IN_ADDR {
    BYTE s_b[4];  // the IPv4 address in network byte order
};

struct SOCKADDR_IN {
    WORD sin_family;  // AF_INET, 2
    WORD sin_port;    // network byte order
    IN_ADDR sin_addr;
    BYTE sin_zero[8];
};

struct SOCKADDR_IN6 {
    WORD sin6_family;
    WORD sin6_port;
    DWORD sin6_flowinfo;
    BYTE sin6_addr[16];
    DWORD sin6_scope_id;
};

static_assert(sizeof(SOCKADDR_IN) == 16);
static_assert(sizeof(SOCKADDR_IN6) == 28);
