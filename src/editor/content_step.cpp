/*
 * Maps each ad-making step to its title-bar text and to the step that follows it, and tells which
 * steps place artwork.
 */
#include "editor/content_step.h"

namespace plakio::editor {

std::string titleForStep(ContentStep step) {
    switch (step) {
    case ContentStep::Wallpapers:
        return "Wallpapers";
    case ContentStep::BrandDesigns:
        return "Brand Designs";
    case ContentStep::Text:
        return "Text Options";
    case ContentStep::Save:
        return "Save & Share";
    case ContentStep::None:
        break;
    }
    // None, and any value outside the listed cases, gets the default title.
    return "Plakio";
}

ContentStep stepAfter(ContentStep step) {
    switch (step) {
    case ContentStep::Wallpapers:
        return ContentStep::BrandDesigns;
    case ContentStep::BrandDesigns:
        return ContentStep::Text;
    case ContentStep::Text:
        return ContentStep::Save;
    case ContentStep::Save:
    case ContentStep::None:
        break;
    }
    // Save and None have no successor, so the "Next" sequence ends at None.
    return ContentStep::None;
}

bool stepPlacesArtwork(ContentStep step) {
    return step == ContentStep::Wallpapers || step == ContentStep::BrandDesigns;
}

} // namespace plakio::editor
