/*
 * Parses the plakio-cli command line and runs one subcommand over the project folders of a data
 * directory. run reads the global options that come before the command word, gathers the remaining
 * arguments into a Context, repairs interrupted saves, then calls list, info, render,
 * exportCommand, resize or batch. Argument mistakes are thrown as Usage anywhere during parsing;
 * run turns them into exit status 2 with a hint. Failures tied to one project are written to err
 * and give status 1, while the remaining projects and sizes are still processed. FOLDER arguments
 * go through resolveFolder, so a path and a data-directory identifier are both accepted.
 */
#include "cli/cli.h"

#include "cli/batch.h"
#include "cli/loaded_project.h"

#include "export/export_flow.h"
#include "export/export_image.h"
#include "platform/content_limits.h"
#include "platform/json.h"
#include "platform/paths.h"
#include "platform/view/rendered_bands.h"
#include "platform/virtual_time_queue.h"
#include "relayout/project_resizer.h"
#include "storage/drawing_folder.h"
#include "storage/flat_copy.h"
#include "storage/project_reader.h"
#include "storage/project_store.h"
#include "storage/saved_scale.h"
#include "storage/save_transaction.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <optional>
#include <ostream>

namespace plakio::cli {

namespace fs = std::filesystem;
using namespace plakio::storage;

namespace {

// Printed whole for -h or --help in any position. The ranges it states are enforced by the parsers
// below, not by this text: --scale above 0 and at most 8, and export sides from 200 to 4800.
constexpr const char* kUsage = R"(Usage: plakio-cli [--data-dir DIR] COMMAND [ARGS]

Commands:
  list                              the projects, newest first: identifier, pixel size, layers, date
  info FOLDER                       one project as JSON
  render FOLDER -o FILE.png [--scale N]
                                    rebuild the canvas from the folder's layer files and write what
                                    "flat.png" would hold (scale: points to pixels, by default the
                                    scale the project was saved at, which info reports)
  export FOLDER... -o FILE|DIR --format jpg|png|pdf [--size WxH]
  export --all -o DIR --format jpg|png|pdf [--size WxH]
                                    export as the app does: the picture at the project's own size or
                                    the largest of its proportions inside WxH (200 to 4800 a side); one
                                    file each, named by the identifier when several or DIR is a folder
  export FOLDER... --formats all|WxH[,WxH...] -o DIR --format jpg|png|pdf
                                    the design re-laid into each size (all: the four ad formats), one
                                    file per size named IDENTIFIER-WxH, without making projects
  resize FOLDER... --to all|WxH[,WxH...]
                                    the design re-laid into each size (all: the other ad formats) as a
                                    new project beside it; prints each new project's folder and size

  batch DESIGN TABLE -o DIR|--projects [--format jpg|png|pdf] [--name PATTERN] [--jobs N] [--shard K/N]
        [--resume] [--overwrite] [--projects] [--progress auto|bar|jsonl|none]
                                    one banner per row of TABLE (CSV or TSV, the first row naming the
                                    columns) from the project DESIGN: "{{Column}}" in a label's text is
                                    the row's cell, a layer named "{{Column}}" takes the picture the
                                    cell names (relative to the table's folder), fitted to cover it.
                                    Files are named by --name (default {{row}}, the row's number);
                                    --shard K/N makes the K-th of N equal parts of the rows, so that N
                                    machines make the campaign together; --projects saves each row as a
                                    project of the data directory instead. Exit 1 when some rows failed
                                    (each is named), 2 when nothing could start, 130 when stopped.

FOLDER is a project folder path, or the identifier of a project in the data directory.
Options:
  --data-dir DIR   where the projects live (also PLAKIO_DATA_DIR)
  -h, --help       this text
)";

// Thrown only while arguments are being checked, before a subcommand writes any output file. run
// catches it and returns 2.
struct Usage {
    std::string message;
};

json::Value colorJson(const std::string& colorString) {
    return colorString;
}

// Whole values below 1e15 in magnitude become int64, so that 12.0 prints as 12 while 12.5 stays a
// double. The bound keeps the cast inside int64 range. NaN and infinities fail the first test and
// are passed through as doubles.
json::Value number(double v) {
    // Whole numbers print without a fraction.
    if (std::abs(v) < 1e15 && v == std::floor(v)) return static_cast<std::int64_t>(v);
    return v;
}

json::Value pointJson(Point p) {
    return json::Value::array({number(p.x), number(p.y)});
}
json::Value rectJson(const Rect& r) {
    return json::Value::array(
        {number(r.origin.x), number(r.origin.y), number(r.size.width), number(r.size.height)});
}
// The six affine coefficients, in the order a, b, c, d, tx, ty.
json::Value transformJson(const AffineTransform& t) {
    return json::Value::array(
        {number(t.a), number(t.b), number(t.c), number(t.d), number(t.tx), number(t.ty)});
}

// null when the state has no font; otherwise its name and its point size.
json::Value fontJson(const std::optional<Font>& font) {
    if (!font) return nullptr;
    return {{"name", font->name}, {"size", number(font->pointSize)}};
}

// The shadow's colour member is the default json::Value when the shadow carries no colour.
json::Value textShadowJson(const std::optional<Shadow>& shadow) {
    if (!shadow) return nullptr;
    return {{"offset", json::Value::array({number(shadow->offset.width), number(shadow->offset.height)})},
            {"blur", number(shadow->blurRadius)},
            {"color", shadow->color ? json::Value(stringFromColor(*shadow->color)) : json::Value()}};
}

// One member per label-state key, named as the key.
json::Value labelJson(const StateDictionary& d) {
    json::Value out = json::Value::object();
    // Decoded once, so that geometry, font and shadow keys report the parsed value rather than the
    // stored text.
    const LabelState s = LabelState::fromDictionary(d);
    // Walks the raw dictionary, so only keys present in the file appear in the output. A value of
    // none of the handled kinds leaves v default-constructed.
    for (const auto& [key, value] : d) {
        using namespace labelkeys;
        json::Value v;
        if (key == kViewTransform)
            v = transformJson(s.viewTransform);
        else if (key == kViewCenter)
            v = pointJson(s.viewCenter);
        else if (key == kViewFrame)
            v = rectJson(s.viewBounds);
        else if (key == kLabelFrame)
            v = rectJson(s.labelBounds);
        else if (key == kTextColor || key == kStrokeColor || key == kShadowColor) {
            // Colours are re-read from hex with alpha 1 and rewritten through stringFromColor, so
            // all three colour keys come out in one form.
            auto str = stateString(d, key);
            v = str ? colorJson(stringFromColor(colorFromHex(*str, 1))) : json::Value();
        } else if (key == kTextFont)
            v = fontJson(s.font);
        else if (key == kTextShadow)
            v = textShadowJson(s.textShadow);
        else if (key == kTextAlignment || key == kTextUnderlineStyle) {
            // Alignment and underline style are enumerations, so they are emitted as integers
            // rather than as floats.
            auto n = stateNumber(d, key);
            v = n ? json::Value(limits::toInteger<std::int64_t>(*n)) : json::Value();
        } else if (auto str = std::get_if<std::string>(&value)) {
            // Text, font name and the shadow-transparent flag are left out of the number test, so
            // that a label whose text is "12" keeps it as a string.
            auto n = stateNumber(d, key);
            // Numbers kept as "%f" text come out as numbers; plain texts stay texts.
            v = (n && key != kText && key != kTextFontName && key != kShadowColorTransparent)
                    ? number(limits::toFloat(*n))
                    : json::Value(*str);
        } else if (auto n = stateNumber(d, key)) {
            v = number(limits::toFloat(*n));
        }
        out[key] = std::move(v);
    }
    return out;
}

// dataDir is nullopt unless --data-dir was given; DataLocations::resolve then chooses the
// location. rest holds every argument after the command word except -h and --help.
struct Context {
    std::optional<fs::path> dataDir;
    std::vector<std::string> rest;
};

// An existing directory always wins. If "abc" is both a folder in the working directory and a
// project identifier, the local folder is used. Otherwise the argument is returned unchanged, so
// the later read fails with an error that names it.
fs::path resolveFolder(const std::string& arg, const Context& ctx) {
    fs::path p(arg);
    std::error_code ec;
    if (fs::is_directory(p, ec)) return p;
    // An identifier of the data directory.
    if (isSafePathComponent(arg)) {
        ProjectStore store(DataLocations::resolve(ctx.dataDir).documents);
        if (auto folder = store.photoDirectory(arg); folder && fs::is_directory(*folder, ec)) return *folder;
    }
    return p;
}

// The file clock has no direct conversion here, so the time is shifted by the gap between the two
// clocks' now(). It is then truncated to seconds and formatted in local time as "YYYY-MM-DD
// HH:MM:SS", 19 characters, which fits in buf.
std::string formatDate(fs::file_time_type time) {
    const auto sys = std::chrono::time_point_cast<std::chrono::seconds>(
        time - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t t = std::chrono::system_clock::to_time_t(sys);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// error must be non-null. It is written only on failure, with the folder path put before the
// reason from readLayerList.
std::optional<std::vector<LayerRef>> readLayers(const fs::path& folder, std::string* error) {
    std::string why;
    auto layers = readLayerList(folder, &why);
    if (!layers) *error = folder.string() + ": " + why;
    return layers;
}

// Every project's pixel size comes from the header of its "flat.png", as the gallery reads it; other
// encodings (only tests make them) go through the codec.
FlatCopySize flatPixelSize(const fs::path& folder, const CliServices& services) {
    return readFlatCopySize(folder, &services.codec);
}

// Prints one tab-separated line per project, in the store's order: identifier, pixel size or "-",
// layer count or "damaged", and the layers file's date or "-". A damaged project does not stop the
// listing, so the status is 0 whenever the arguments are valid.
int list(const Context& ctx, std::ostream& out, const CliServices& services) {
    if (!ctx.rest.empty()) throw Usage{"list takes no arguments"};
    ProjectStore store(DataLocations::resolve(ctx.dataDir).documents);
    for (const auto& folder : store.populateDrawings()) {
        const auto size = flatPixelSize(folder, services).pixels;
        std::string why;
        const auto layers = readLayers(folder, &why);
        const auto date = ProjectStore::modDateForFileAtPath(folder / kLayersFileName);
        out << folder.filename().string() << '\t';
        if (size)
            out << static_cast<long>(size->width) << 'x' << static_cast<long>(size->height);
        else
            out << '-';
        out << '\t' << (layers ? std::to_string(layers->size()) + " layers" : std::string("damaged")) << '\t'
            << (date ? formatDate(*date) : std::string("-")) << '\n';
    }
    return 0;
}

// The present flag is dropped. info tells an absent file (nullopt, error still empty) from a
// failed read (error set). Nothing here clears error, so it must arrive empty.
std::optional<StateDictionary> readOptionalState(const fs::path& folder, const std::string& name,
                                                 std::string* error) {
    bool present = false;
    return readStateFile(folder, name, &present, error);
}

// Prints one project as a single JSON line with identifier, title, size, saved scale and its
// source, canvas colour and layers. Any layer list or state file that cannot be read ends it with
// status 1 and no output.
int info(const Context& ctx, std::ostream& out, std::ostream& err, const CliServices& services) {
    if (ctx.rest.size() != 1) throw Usage{"info takes one FOLDER"};
    const fs::path folder = resolveFolder(ctx.rest[0], ctx);
    std::string error;
    auto layers = readLayers(folder, &error);
    if (!layers) {
        err << "plakio-cli: " << error << '\n';
        return 1;
    }
    json::Value root = json::Value::object();
    // The identifier is the last component of the normalized absolute path, so "./proj" and an
    // identifier both give "proj".
    root["identifier"] = fs::absolute(folder).lexically_normal().filename().string();
    auto title = readTitle(folder);
    root["title"] = title ? json::Value(*title) : json::Value();
    const auto size = flatPixelSize(folder, services).pixels;
    root["width"] = size ? number(size->width) : json::Value();
    root["height"] = size ? number(size->height) : json::Value();
    // scaleSource records where the scale came from, so a caller can tell a stored scale from a
    // derived one.
    const SavedScale saved = savedScaleOfFolder(folder, size);
    root["scale"] = number(saved.scale);
    root["scaleSource"] = sourceName(saved.source);

    json::Value canvasColor;
    json::Value layerList = json::Value::array();
    // The back-most layer with an image state decides the canvas colour, as a load does.
    bool colorDecided = false;
    std::vector<json::Value> built;
    // Walked from the end of the list, so the first layer found with an image state is the
    // back-most one. The built entries are reversed again at the end, so the layers come out in
    // the file's order.
    for (auto it = layers->rbegin(); it != layers->rend(); ++it) {
        const auto& layer = *it;
        json::Value l = json::Value::object();
        l["layerID"] = layer->layerID;
        l["layerName"] = layer->layerName;
        l["visible"] = layer->visible;
        l["transparency"] = static_cast<std::int64_t>(layer->transparency);
        // A missing state file leaves ImageState at its defaults. A file that exists but fails to
        // read stops the whole command.
        auto imageDict = readOptionalState(folder, layer->layerID, &error);
        if (!error.empty()) {
            err << "plakio-cli: " << error << '\n';
            return 1;
        }
        ImageState state;
        if (imageDict) state = ImageState::fromDictionary(*imageDict);
        // colorDecided is set even when that layer has no background colour. canvasColor then
        // stays null rather than coming from a layer further forward.
        if (imageDict && !colorDecided) {
            colorDecided = true;
            if (state.layerBackgroundColor)
                canvasColor = stringFromColor(colorFromHex(*state.layerBackgroundColor, 1));
        }
        l["center"] = pointJson(state.center);
        l["bounds"] = rectJson(state.bounds);
        l["transform"] = transformJson(state.transform);
        json::Value image;
        // The image size comes from the codec first, then from the flat-copy size reader. image
        // stays default when no bytes come back or neither reader recognises them.
        if (auto bytes =
                readFileInFolder(folder, imageFileName(layer->layerID), limits::kMaxLayerImageBytes)) {
            auto px = services.codec.pixelSize(*bytes);
            if (!px) px = flatCopyPixelSize(*bytes);
            if (px) image = json::Value::array({number(px->width), number(px->height)});
        }
        l["image"] = image;
        auto labelDict = readOptionalState(folder, labelFileName(layer->layerID), &error);
        if (!error.empty()) {
            err << "plakio-cli: " << error << '\n';
            return 1;
        }
        // label is the default json::Value for a layer without a label file.
        l["label"] = labelDict ? labelJson(*labelDict) : json::Value();
        built.emplace_back(std::move(l));
    }
    // built was filled back to front; walking it in reverse restores the list's original order.
    for (auto it = built.rbegin(); it != built.rend(); ++it)
        layerList.push_back(*it);
    root["canvasColor"] = canvasColor;
    root["layers"] = layerList;
    out << json::serialize(root) << '\n';
    return 0;
}

// Parses its arguments, loads the project, and streams the rebuilt canvas into a PNG. When --scale
// is absent, loadProject receives nullopt.
int render(const Context& ctx, std::ostream& err, const CliServices& services) {
    std::optional<std::string> folderArg, output;
    std::optional<double> scale;
    for (size_t i = 0; i < ctx.rest.size(); ++i) {
        const std::string& a = ctx.rest[i];
        if (a == "-o" || a == "--output") {
            if (++i >= ctx.rest.size()) throw Usage{"-o needs a file name"};
            output = ctx.rest[i];
        } else if (a == "--scale") {
            if (++i >= ctx.rest.size()) throw Usage{"--scale needs a number"};
            const std::string& v = ctx.rest[i];
            double value = 0;
            // The whole text must parse, and !(value > 0 && value <= 8) also rejects NaN and
            // infinity. "2.5" passes; "2x", "0" and "9" are refused with status 2.
            auto r = std::from_chars(v.data(), v.data() + v.size(), value);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !(value > 0 && value <= 8))
                throw Usage{"--scale must be a number above 0 and at most 8"};
            scale = value;
        } else if (!a.empty() && a[0] == '-') {
            throw Usage{"unknown option " + a};
        } else if (!folderArg) {
            folderArg = a;
        } else {
            throw Usage{"render takes one FOLDER"};
        }
    }
    if (!folderArg || !output) throw Usage{"render needs FOLDER and -o FILE.png"};
    const fs::path folder = resolveFolder(*folderArg, ctx);
    // Messages about the project's content name the folder; write failures name the output file
    // instead.
    auto refuse = [&](const std::string& why) {
        err << "plakio-cli: " << folder.string() << ": " << why << '\n';
        return 1;
    };
    std::string problem;
    std::optional<LoadedProject> project = loadProject(folder, scale, services, &problem);
    if (!project) return refuse(problem);
    // commit() at the end is the only step that finalises the output. Every error path returns
    // before it.
    AtomicFileWriter file(*output);
    if (!file.isOpen()) {
        err << "plakio-cli: could not write " << *output << '\n';
        return 1;
    }
    // Drawn a band at a time while the bands before are compressed and written.
    RenderedBands picture(*project->canvas.layersView, services.renderer, project->flat);
    // A failed writePng is blamed on the file only when the writer reports failure; otherwise it
    // is reported as a drawing or encoding problem.
    if (!services.codec.writePng(picture, file)) {
        if (file.failed()) {
            err << "plakio-cli: could not write " << *output << '\n';
            return 1;
        }
        return refuse("the canvas could not be drawn or encoded as PNG");
    }
    if (!file.commit()) {
        err << "plakio-cli: could not write " << *output << '\n';
        return 1;
    }
    return 0;
}

// A size list as a usage rule: its form is checked before any project is read.
std::string checkedSizeList(const std::string& option, const std::string& value) {
    std::string why;
    // Parsed against an empty own size only to validate its form; the result is dropped. The text
    // is parsed again once the design's size is known, in exportSizes and resize.
    if (!relayout::parseSizeList(value, {}, &why)) throw Usage{option + ": " + why};
    return value;
}

// Dereferences services.measurer, so callers must first check that it is set, as exportFormats and
// resize do.
relayout::DesignServices designServices(const CliServices& services) {
    return {services.codec, services.renderer, *services.measurer, services.resources};
}

// "all" for an export is every ad format, the design's own among them, which it keeps as it is.
std::vector<relayout::PixelSize> exportSizes(const std::string& sizes, relayout::PixelSize own) {
    // A list is parsed against the design's own size. Its form was already checked, so a failed
    // parse gives an empty list and that design simply produces no files.
    if (sizes != "all")
        return relayout::parseSizeList(sizes, own, nullptr).value_or(std::vector<relayout::PixelSize>{});
    // An empty own size is passed, so no format is left out.
    return relayout::otherFormats({});
}

// One file per size of each design, re-laid, named IDENTIFIER-WxH; no project is made.
int exportFormats(const std::vector<fs::path>& folders, const fs::path& target,
                  exporting::ExportFormat format, const std::string& sizes, std::ostream& out,
                  std::ostream& err, const CliServices& services) {
    if (!services.measurer) {
        err << "plakio-cli: text cannot be laid out here, so no design can be re-laid\n";
        return 1;
    }
    std::error_code ec;
    // Errors are ignored here; a folder that cannot be made shows up later as a write error for
    // each file.
    fs::create_directories(target, ec);
    const relayout::DesignServices design = designServices(services);
    int status = 0;
    for (const fs::path& folder : folders) {
        const std::string id = fs::absolute(folder).lexically_normal().filename().string();
        std::string why;
        auto loaded = relayout::loadDesign(folder, design, true, &why);
        if (!loaded) {
            err << "plakio-cli: " << folder.string() << ": " << why << '\n';
            status = 1;
            continue;
        }
        for (const relayout::PixelSize size : exportSizes(sizes, loaded->pixels)) {
            const fs::path file =
                exporting::withExtension(target / (id + "-" + relayout::sizeSuffix(size)), format);
            std::optional<relayout::RelaidCanvas> relaid;
            // Only sizes that differ from the design's own are re-laid; the design's own size is
            // drawn from the loaded canvas as it is.
            if (size != loaded->pixels)
                relaid.emplace(relayout::relayCanvas(loaded->canvas, loaded->scale, size, design.relayout()));
            // Binds to the relaid copy when one was made; otherwise to the loaded canvas itself.
            storage::DrawingCanvas& canvas = relaid ? relaid->canvas : loaded->canvas;
            AtomicFileWriter writer(file);
            RenderedBands picture(*canvas.layersView, services.renderer, canvas.renderOptions(loaded->scale));
            const exporting::ExportedFile exported =
                exporting::exportBands(picture, size, format, services.codec, services.renderer, writer);
            // On success the only possible failure is the commit. On export failure the writer is
            // blamed only if it never opened or failed; otherwise the exporter's error is reported
            // below.
            if (exported ? !writer.commit() : (!writer.isOpen() || writer.failed())) {
                err << "plakio-cli: could not write " << file.string() << '\n';
                status = 1;
                continue;
            }
            if (!exported) {
                err << "plakio-cli: " << folder.string() << ": " << exported.error << '\n';
                status = 1;
                continue;
            }
            // Each written file is printed with its picture size, separated by a tab.
            out << file.string() << '\t' << exported.pictureSize.width << 'x' << exported.pictureSize.height
                << '\n';
        }
    }
    return status;
}

// Exports made the way the app makes them: the project's picture at its own pixels (rebuilt from its
// layers at the scale it was saved at, as "flat.png" was drawn), or drawn at a custom size, then the same
// file formats.
int exportCommand(const Context& ctx, std::ostream& out, std::ostream& err, const CliServices& services) {
    std::vector<std::string> folderArgs;
    std::optional<std::string> output;
    std::optional<exporting::ExportFormat> format;
    std::optional<exporting::PixelSize> size;
    std::optional<std::string> formats;
    bool all = false;
    for (size_t i = 0; i < ctx.rest.size(); ++i) {
        const std::string& a = ctx.rest[i];
        auto value = [&](const char* what) -> const std::string& {
            if (++i >= ctx.rest.size()) throw Usage{a + " needs " + what};
            return ctx.rest[i];
        };
        if (a == "-o" || a == "--output") {
            output = value("a file or folder");
        } else if (a == "--format") {
            format = exporting::formatNamed(value("jpg, png or pdf"));
            if (!format) throw Usage{"--format must be jpg, png or pdf"};
        } else if (a == "--size") {
            // Each side may have at most four digits, so values up to 9999 reach acceptExportSize
            // and the range is then checked. "300x250" passes. "300x", "1200X628" (capital X, no
            // separator found) and "12345x200" are refused.
            const std::string& v = value("WIDTHxHEIGHT");
            const auto x = v.find('x');
            const std::string w = v.substr(0, x), h = x == std::string::npos ? "" : v.substr(x + 1);
            const bool digits = !w.empty() && !h.empty() && w.size() <= 4 && h.size() <= 4 &&
                                w.find_first_not_of("0123456789") == std::string::npos &&
                                h.find_first_not_of("0123456789") == std::string::npos;
            const exporting::ExportSizeChoice choice =
                digits ? exporting::acceptExportSize(w, h) : exporting::ExportSizeChoice{std::nullopt, true};
            if (!digits || choice.refused || !choice.custom ||
                exporting::fieldValue(w) > exporting::kLargestSide ||
                exporting::fieldValue(h) > exporting::kLargestSide)
                throw Usage{"--size must be WIDTHxHEIGHT with each side from 200 to 4800 pixels"};
            size = choice.custom;
        } else if (a == "--formats") {
            formats = checkedSizeList("--formats", value("all or WIDTHxHEIGHT[,WIDTHxHEIGHT...]"));
        } else if (a == "--all") {
            all = true;
        } else if (!a.empty() && a[0] == '-') {
            throw Usage{"unknown option " + a};
        } else {
            folderArgs.push_back(a);
        }
    }
    if (!output) throw Usage{"export needs -o FILE or -o FOLDER"};
    if (!format) throw Usage{"export needs --format jpg, png or pdf"};
    // True when both --all and folders are given, or neither is; both cases are usage errors.
    if (all == !folderArgs.empty()) throw Usage{"export takes FOLDER... or --all"};
    if (formats && size) throw Usage{"--formats and --size cannot be given together"};
    std::vector<fs::path> folders;
    if (all) {
        // Every project of the data directory. An empty directory gives no files and status 0.
        for (const auto& folder :
             ProjectStore(DataLocations::resolve(ctx.dataDir).documents).populateDrawings())
            folders.push_back(folder);
    } else {
        for (const std::string& a : folderArgs)
            folders.push_back(resolveFolder(a, ctx));
    }
    std::error_code ec;
    const fs::path target(*output);
    if (formats) {
        // With --formats, -o must not be an existing file; a missing path is created as a folder
        // in exportFormats.
        if (fs::exists(target, ec) && !fs::is_directory(target, ec))
            throw Usage{"with --formats, -o names a folder"};
        return exportFormats(folders, target, *format, *formats, out, err, services);
    }
    // Several projects, or an existing folder: one file each, named by the project's identifier.
    const bool intoFolder = folders.size() != 1 || fs::is_directory(target, ec);
    if (intoFolder && !fs::is_directory(target, ec)) fs::create_directories(target, ec);
    int status = 0;
    for (const fs::path& folder : folders) {
        const std::string id = fs::absolute(folder).lexically_normal().filename().string();
        const fs::path file = exporting::withExtension(intoFolder ? target / id : target, *format);
        std::string problem;
        // nullopt asks for the scale the project was saved at, so the native picture matches its
        // "flat.png".
        std::optional<LoadedProject> project = loadProject(folder, std::nullopt, services, &problem);
        exporting::ExportedFile exported;
        bool notWritten = false;
        if (project) {
            if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
            // The picture is drawn at the file's size, so that text stays sharp however large, a band at
            // a time while the bands before are compressed and written.
            RenderOptions options = project->flat;
            // Without --size, the render options stay as loaded. With it, the fitted size is
            // capped at 1 << 20 (1048576) pixels a side before the narrowing cast to int.
            const exporting::PixelSize fitted = exporting::exportSize(project->native, size);
            if (size) {
                options.pixelWidth = static_cast<int>(std::min<std::uint64_t>(fitted.width, 1u << 20));
                options.pixelHeight = static_cast<int>(std::min<std::uint64_t>(fitted.height, 1u << 20));
            }
            AtomicFileWriter writer(file);
            RenderedBands picture(*project->canvas.layersView, services.renderer, options);
            exported = exporting::exportBands(picture, project->native, *format, services.codec,
                                              services.renderer, writer);
            // notWritten marks file failures: a commit that failed after a good export, or an
            // export that failed because the writer never opened or failed. Any other export
            // failure carries the exporter's own error text.
            if (exported && !writer.commit()) notWritten = true;
            if (!exported && (!writer.isOpen() || writer.failed())) notWritten = true;
            if (!exported) problem = exported.error;
        }
        if (notWritten) {
            err << "plakio-cli: could not write " << file.string() << '\n';
            status = 1;
            continue;
        }
        // Reached for an unloadable project, with loadProject's reason, or for a failed export,
        // with the exporter's error.
        if (!project || !exported) {
            err << "plakio-cli: " << folder.string() << ": " << problem << '\n';
            status = 1;
            continue;
        }
        out << file.string() << '\t' << exported.pictureSize.width << 'x' << exported.pictureSize.height
            << '\n';
    }
    return status;
}

// New projects beside each design, one per size, re-laid; the original stays as it is.
int resize(const Context& ctx, std::ostream& out, std::ostream& err, const CliServices& services) {
    // Parses its arguments; a repeated --to replaces the earlier list. It then saves one re-laid
    // project per target size for each design.
    std::vector<std::string> folderArgs;
    std::optional<std::string> sizes;
    for (size_t i = 0; i < ctx.rest.size(); ++i) {
        const std::string& a = ctx.rest[i];
        if (a == "--to") {
            if (++i >= ctx.rest.size()) throw Usage{"--to needs all or WIDTHxHEIGHT[,WIDTHxHEIGHT...]"};
            sizes = checkedSizeList("--to", ctx.rest[i]);
        } else if (!a.empty() && a[0] == '-') {
            throw Usage{"unknown option " + a};
        } else {
            folderArgs.push_back(a);
        }
    }
    if (folderArgs.empty()) throw Usage{"resize needs FOLDER"};
    if (!sizes) throw Usage{"resize needs --to all or --to WIDTHxHEIGHT[,WIDTHxHEIGHT...]"};
    // Checked after the argument rules, so argument mistakes still give status 2 even where text
    // cannot be laid out.
    if (!services.measurer) {
        err << "plakio-cli: text cannot be laid out here, so no design can be re-laid\n";
        return 1;
    }
    const relayout::DesignServices design = designServices(services);
    const fs::path documents = DataLocations::resolve(ctx.dataDir).documents;
    int status = 0;
    for (const std::string& arg : folderArgs) {
        const fs::path folder = resolveFolder(arg, ctx);
        std::string why;
        // Read whole, through the guarded readers, before anything is written.
        const auto loaded = relayout::loadDesign(folder, design, false, &why);
        if (!loaded) {
            err << "plakio-cli: " << folder.string() << ": " << why << '\n';
            status = 1;
            continue;
        }
        // Parsed against the design's own pixel size; the form was already checked, so a failure
        // means no targets.
        const std::vector<relayout::PixelSize> targets =
            relayout::parseSizeList(*sizes, loaded->pixels, nullptr)
                .value_or(std::vector<relayout::PixelSize>{});
        for (const relayout::PixelSize size : targets) {
            // Each new project is saved under the data directory's documents folder, whatever
            // folder the design was read from.
            const relayout::NewProject made =
                relayout::saveRelaid(loaded->canvas, loaded->scale, size, documents, design);
            // A size that fails is reported and skipped; the remaining sizes and designs still
            // run.
            if (!made.folder) {
                err << "plakio-cli: " << folder.string() << " at " << relayout::sizeSuffix(size) << ": "
                    << made.error << '\n';
                status = 1;
                continue;
            }
            out << made.folder->string() << '\t' << relayout::sizeSuffix(size) << '\n';
        }
    }
    return status;
}

} // namespace

// Options are read only before the command word; a repeated --data-dir replaces the earlier one.
// After the command, -h or --help anywhere prints the usage and returns 0 without running
// anything, so batch never receives them. Every other argument, including ones starting with "-",
// goes into rest.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const CliServices& services) {
    Context ctx;
    std::optional<std::string> command;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (!command && (a == "-h" || a == "--help")) {
                out << kUsage;
                return 0;
            }
            if (!command && a == "--data-dir") {
                if (++i >= args.size()) throw Usage{"--data-dir needs a directory"};
                ctx.dataDir = fs::path(args[i]);
            } else if (!command && a.rfind("--data-dir=", 0) == 0) {
                // 11 is the length of "--data-dir=". "--data-dir=" with nothing after it gives an
                // empty path.
                ctx.dataDir = fs::path(a.substr(11));
            } else if (!command) {
                if (!a.empty() && a[0] == '-') throw Usage{"unknown option " + a};
                command = a;
            } else if (a == "-h" || a == "--help") {
                out << kUsage;
                return 0;
            } else {
                ctx.rest.push_back(a);
            }
        }
        if (!command) throw Usage{"no command given"};
        // A save the app could not finish is put right before anything lists or reads the projects.
        SaveTransaction::repairInterruptedSaves(DataLocations::resolve(ctx.dataDir).documents);
        if (*command == "list") return list(ctx, out, services);
        if (*command == "info") return info(ctx, out, err, services);
        if (*command == "render") return render(ctx, err, services);
        if (*command == "export") return exportCommand(ctx, out, err, services);
        if (*command == "resize") return resize(ctx, out, err, services);
        // batch takes the raw remaining arguments and parses them itself; its exit statuses are
        // those its header describes.
        if (*command == "batch") return batch(ctx.rest, ctx.dataDir, out, err, services);
        throw Usage{"unknown command " + *command};
    } catch (const Usage& usage) {
        err << "plakio-cli: " << usage.message << "\nTry 'plakio-cli --help'.\n";
        return 2;
    }
}

} // namespace plakio::cli
