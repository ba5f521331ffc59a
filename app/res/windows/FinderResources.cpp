// The finder's resources on Windows. The language tag (string 131), the logo (bitmap 130)
// and the icon (icon group 128) are resources of the program file, compiled from
// morva-finder.rc; only the dialog templates are registered here, as data.
#include "res/resource.h"

void RegisterFinderDialogTemplates();

void RegisterFinderResources() {
    RegisterFinderDialogTemplates();
}
