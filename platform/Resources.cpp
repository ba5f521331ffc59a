#include "Resources.h"

#include <map>
#include <utility>

#include "UserLanguage.h"

namespace platform {
namespace {

std::map<UINT, std::pair<const ImageResource*, const ImageResource*>>& Images() {
    static std::map<UINT, std::pair<const ImageResource*, const ImageResource*>> images;
    return images;
}

}  // namespace

void RegisterImage(UINT nId, const ImageResource* pGerman, const ImageResource* pEnglish) {
    Images()[nId] = {pGerman, pEnglish};
}

const ImageResource* FindImage(UINT nId) {
    const auto it = Images().find(nId);
    if (it == Images().end()) {
        return nullptr;
    }
    return UserInterfaceIsGerman() ? it->second.first : it->second.second;
}

}  // namespace platform
