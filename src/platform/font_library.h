#pragma once
// Which of the faces that labels name this machine can draw. A label keeps the name it was given; a face
// that is not installed is drawn in a close one, and the font picker says so ("shown as ...").
#include <string>
#include <string_view>

namespace plakio {

class FontLibrary {
  public:
    virtual ~FontLibrary() = default;
    // The face itself, or a copy of it with the same metrics, is installed: the label looks as it was made.
    virtual bool isInstalled(std::string_view name) const = 0;
    // The face the label is drawn in, as people name it ("Nimbus Sans Bold"); for an installed name, its
    // own face or the copy.
    virtual std::string shownAs(std::string_view name) const = 0;
};

} // namespace plakio
