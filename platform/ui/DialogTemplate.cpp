#include "platform/ui/DialogTemplate.h"

#include "platform/ui/internal/LanguageTable.h"

namespace platform {
namespace {

LanguageTable<DialogTemplate>& Templates() {
    static LanguageTable<DialogTemplate> templates;
    return templates;
}

}  // namespace

void RegisterDialogTemplate(UINT nId, const DialogTemplate* pGerman,
                            const DialogTemplate* pEnglish) {
    Templates().Register(nId, pGerman, pEnglish);
}

const DialogTemplate* FindDialogTemplate(UINT nId) {
    return Templates().Find(nId);
}

}  // namespace platform
