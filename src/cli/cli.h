#pragma once
// plakio-cli: the command-line face of the project store.
#include "content/resource_lookup.h"
#include "platform/picture/image.h"
#include "platform/text_measurer.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace plakio::cli {

struct CliServices {
    const ImageCodec& codec;
    const Renderer& renderer;
    // Re-laying a design into other sizes (resize, export --formats) lays its labels out again and takes
    // the catalogue's wallpapers drawn for the new format; without a measurer those commands fail.
    const TextMeasurer* measurer = nullptr;
    const content::ResourceLookup* resources = nullptr;
};

// Exit status: 0 success, 1 the work failed (a damaged project, an unwritable file), 2 bad usage.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliServices& services);

} // namespace plakio::cli
