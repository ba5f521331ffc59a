// The finder's resources: its dialog templates, the language tag (string 131), the logo
// (bitmap 130) and the program icon (icon group 128). The images are PNG files rendered
// from the SVG sources beside them (render.sh) and compiled into the program.
#include <iterator>

#include "platform/Resources.h"
#include "res/EmbeddedImages.h"  // generated in the build folder
#include "resource.h"

void RegisterFinderDialogTemplates();

namespace {

const platform::ImageResource kLogoGerman = {embedded::logo_de_png, embedded::logo_de_png_size};
const platform::ImageResource kLogoEnglish = {embedded::logo_en_png, embedded::logo_en_png_size};

// The icon in its ten sizes, largest first; stored once, for both languages.
const platform::ImageResource kIconSizes[] = {
    {embedded::icon_256_png, embedded::icon_256_png_size},
    {embedded::icon_192_png, embedded::icon_192_png_size},
    {embedded::icon_128_png, embedded::icon_128_png_size},
    {embedded::icon_96_png, embedded::icon_96_png_size},
    {embedded::icon_72_png, embedded::icon_72_png_size},
    {embedded::icon_64_png, embedded::icon_64_png_size},
    {embedded::icon_48_png, embedded::icon_48_png_size},
    {embedded::icon_32_png, embedded::icon_32_png_size},
    {embedded::icon_24_png, embedded::icon_24_png_size},
    {embedded::icon_16_png, embedded::icon_16_png_size},
};
const platform::IconResource kIcon = {kIconSizes, std::size(kIconSizes)};

}  // namespace

void RegisterFinderResources() {
    RegisterFinderDialogTemplates();
    platform::RegisterString(IDS_LANGUAGE_TAG, "de-DE", "en-US");
    platform::RegisterImage(IDB_LOGO, &kLogoGerman, &kLogoEnglish);
    platform::RegisterIcon(IDR_MAINFRAME_ICON, &kIcon);
}
