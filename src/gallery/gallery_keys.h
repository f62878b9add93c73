#pragma once
// What a key does on the gallery's focused project. Delete asks (the project's delete button comes out)
// and Delete again deletes; Escape puts the button away; Enter or Space opens the project, or deletes it
// while its button shows; Home and End go to the first and the last project; the arrows and the page
// keys move the list as it does, and all of them show which project has the focus.
namespace plakio::gallery {

enum class GalleryKey { Delete, Escape, Open, Home, End, Move, Other };

struct GalleryKeyAnswer {
    enum class Effect { None, ShowDeleteButton, Delete, HideDeleteButton, Open };
    Effect effect = Effect::None;
    // The project the list moves its focus to, or none (-1).
    int focusTo = -1;
    // The focused project is shown as such from now on.
    bool showsFocus = false;
    // The key was taken; otherwise the list handles it.
    bool taken = false;
};

// `focused`: the project the list's focus is on; `deleteButtonAt`: the project whose delete button
// shows, or -1; `count`: the items of the list.
GalleryKeyAnswer galleryKey(GalleryKey key, int focused, int deleteButtonAt, int count);

} // namespace plakio::gallery
