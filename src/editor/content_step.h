#pragma once
// The steps of making an ad, in the order "Next" walks them. The numbers are the codes the steps have
// always had (wallpapers 3 counting down to the save step 0); `None` is the editor before any step was
// entered, which used to share 0 with the save step.
#include <string>

namespace plakio::editor {

enum class ContentStep : int { None = -1, Save = 0, Text = 1, BrandDesigns = 2, Wallpapers = 3 };

// What the editor's title bar reads during a step, when the project has no title of its own.
std::string titleForStep(ContentStep step);

// The step that follows in the "Next" sequence (the save step is the last; it has no successor).
ContentStep stepAfter(ContentStep step);

// The steps whose catalogue choices become layers: artwork belongs to these two only.
bool stepPlacesArtwork(ContentStep step);

} // namespace plakio::editor
