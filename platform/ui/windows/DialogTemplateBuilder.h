// Turns a dialog template of the program into the DLGTEMPLATEEX that Windows' dialog
// manager creates a dialog from, so both systems build their dialogs from the same data.
#pragma once

#include <vector>

#include "platform/ui/DialogTemplate.h"

namespace platform {

// The words of the in-memory template (DWORD-aligned as the dialog manager wants it when
// the vector's storage is). Texts are converted from Windows-1252 to UTF-16.
std::vector<WORD> BuildDialogTemplateEx(const DialogTemplate& dialogTemplate);

}  // namespace platform
