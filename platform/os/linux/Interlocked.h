// InterlockedExchangePointer: takes a pointer out of a shared place in one atomic step.
#pragma once

inline void* InterlockedExchangePointer(void* volatile* ppTarget, void* pValue) {
    return __atomic_exchange_n(ppTarget, pValue, __ATOMIC_SEQ_CST);
}
