// Resources by id, each in German and English; the resource language picks one.
#pragma once

#include <map>
#include <utility>

#include "platform/system/WinTypes.h"
#include "platform/ui/ResourceLanguage.h"

namespace platform {

template <class Resource>
class LanguageTable {
public:
    void Register(UINT nId, const Resource* pGerman, const Resource* pEnglish) {
        m_resources[nId] = {pGerman, pEnglish};
    }
    // None when there is no resource with that id.
    const Resource* Find(UINT nId) const {
        const auto it = m_resources.find(nId);
        if (it == m_resources.end()) {
            return nullptr;
        }
        return ResourcesAreGerman() ? it->second.first : it->second.second;
    }

private:
    std::map<UINT, std::pair<const Resource*, const Resource*>> m_resources;
};

}  // namespace platform
