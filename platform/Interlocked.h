// InterlockedExchangePointer: takes a pointer out of a shared place in one atomic step.
#pragma once

#include <atomic>

template <class T>
T* InterlockedExchangePointer(T** ppTarget, T* pValue) {
    return std::atomic_ref<T*>(*ppTarget).exchange(pValue);
}
