#pragma once
// plakio-cli: the command-line face of the project store.
#include "platform/picture/image.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace plakio::cli {

struct CliServices {
    const ImageCodec& codec;
    const Renderer& renderer;
};

// Exit status: 0 success, 1 the work failed (a damaged project, an unwritable file), 2 bad usage.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliServices& services);

} // namespace plakio::cli
