// The finder's resources: its dialog templates, the language tag (string 131), the logo
// (bitmap 130) and the program icon (icon group 128). The images are PNG files rendered
// from the SVG sources beside them (render.sh) and compiled into the program.
#include <iterator>

#include "platform/ui/Resources.h"
#include "res/EmbeddedImages.h"  // generated in the build folder
#include "res/resource.h"

void RegisterFinderDialogTemplates();

namespace {

// The logo, and the same logo at twice the resolution for high-resolution screens. A
// screen reader names it by the subtitle it shows.
const platform::ImageResource kLogoGerman2x = {embedded::logo_de_2x_png,
                                               embedded::logo_de_2x_png_size};
const platform::ImageResource kLogoEnglish2x = {embedded::logo_en_2x_png,
                                                embedded::logo_en_2x_png_size};
const platform::ImageResource kLogoGerman = {
    embedded::logo_de_png, embedded::logo_de_png_size, &kLogoGerman2x, 0,
    "morva finder: Ihre morva-Ger\xE4te im Netzwerk finden"};
const platform::ImageResource kLogoEnglish = {
    embedded::logo_en_png, embedded::logo_en_png_size, &kLogoEnglish2x, 0,
    "morva finder: Find your morva devices on the network"};

// The icon in its ten sizes, largest first; stored once, for both languages.
const platform::ImageResource kIconSizes[] = {
    {embedded::icon_256_png, embedded::icon_256_png_size, nullptr, 256},
    {embedded::icon_192_png, embedded::icon_192_png_size, nullptr, 192},
    {embedded::icon_128_png, embedded::icon_128_png_size, nullptr, 128},
    {embedded::icon_96_png, embedded::icon_96_png_size, nullptr, 96},
    {embedded::icon_72_png, embedded::icon_72_png_size, nullptr, 72},
    {embedded::icon_64_png, embedded::icon_64_png_size, nullptr, 64},
    {embedded::icon_48_png, embedded::icon_48_png_size, nullptr, 48},
    {embedded::icon_32_png, embedded::icon_32_png_size, nullptr, 32},
    {embedded::icon_24_png, embedded::icon_24_png_size, nullptr, 24},
    {embedded::icon_16_png, embedded::icon_16_png_size, nullptr, 16},
};
const platform::IconResource kIcon = {kIconSizes, std::size(kIconSizes)};

}  // namespace

void RegisterFinderResources() {
    RegisterFinderDialogTemplates();
    platform::RegisterString(IDS_LANGUAGE_TAG, "de-DE", "en-US");
    platform::RegisterImage(IDB_LOGO, &kLogoGerman, &kLogoEnglish);
    platform::RegisterIcon(IDR_MAINFRAME_ICON, &kIcon);
}
