/*
 * Maps one key press on the gallery to an answer and changes no state. The caller passes the
 * focus, the delete button's place and the item count, then applies the effect, focus move and
 * focus display itself; keys left untaken fall through to the list.
 */
#include "gallery/gallery_keys.h"

namespace plakio::gallery {

GalleryKeyAnswer galleryKey(GalleryKey key, int focused, int deleteButtonAt, int count) {
    using Effect = GalleryKeyAnswer::Effect;
    // The >= 0 test keeps a focus of -1 from matching the -1 that means no button is showing.
    const bool buttonOnFocused = deleteButtonAt >= 0 && deleteButtonAt == focused;
    GalleryKeyAnswer a;
    switch (key) {
    case GalleryKey::Delete:
        a.effect = buttonOnFocused ? Effect::Delete : Effect::ShowDeleteButton;
        a.taken = true;
        break;
    case GalleryKey::Escape:
        if (deleteButtonAt >= 0) {
            a.effect = Effect::HideDeleteButton;
            a.taken = true;
        }
        break;
    case GalleryKey::Open:
        a.effect = buttonOnFocused ? Effect::Delete : Effect::Open;
        a.taken = true;
        break;
    case GalleryKey::Home:
    case GalleryKey::End:
        // End on an empty list (count 0) gives -1, which is the same value as no move.
        a.focusTo = key == GalleryKey::Home ? 0 : count - 1;
        a.showsFocus = true;
        a.taken = true;
        break;
    // Moves stay untaken, so the list still moves its own focus.
    case GalleryKey::Move: a.showsFocus = true; break;
    case GalleryKey::Other: break;
    }
    return a;
}

} // namespace plakio::gallery
