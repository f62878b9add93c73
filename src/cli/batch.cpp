/*
 * Runs the batch command. It parses the options, loads the design, and reads the whole table once
 * to check columns, placeholders, file names and existing files. It then reads the table again,
 * handing this shard's rows to worker threads that each fill their own copy of the design and
 * write a banner or save a project. A shared RowQueue serialises reading, and Report serialises
 * output. A signal-set flag makes the queue stop handing out rows, so workers finish their current
 * row and the summary reports the cut. The exit status is 2 for bad options and the problems the
 * first pass finds, 1 for failed rows or setup, and 130 when interrupted.
 */
#include "cli/batch.h"

#include "campaign/campaign_design.h"
#include "campaign/finished_files.h"
#include "campaign/output_names.h"
#include "campaign/shard.h"
#include "campaign/table_reader.h"
#include "cli/loaded_project.h"
#include "export/export_formats.h"
#include "export/export_image.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/paths.h"
#include "platform/view/rendered_bands.h"
#include "platform/virtual_time_queue.h"
#include "storage/drawing_folder.h"
#include "storage/project_store.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <ostream>
#include <thread>

namespace plakio::cli {

namespace fs = std::filesystem;
using namespace plakio::campaign;

// A signal handler may store into a lock-free atomic; the assertion stops the build where
// std::atomic<int> would need a lock.
static_assert(std::atomic<int>::is_always_lock_free, "the stop flag is set from a signal handler");

// A function-local static, so the flag exists before first use. StopSignals clears it for each
// batch, and RowQueue::next reads it.
std::atomic<int>& batchStopRequested() {
    static std::atomic<int> requested{0};
    return requested;
}

namespace {

// Caps both --jobs and the default taken from the hardware.
constexpr unsigned kMaxJobs = 256;

// Thrown by parseOptions and caught in batch(), which prints it with a hint and returns 2.
struct Usage {
    std::string message;
};

enum class Progress { Auto, Bar, Jsonl, None };

struct Options {
    std::string design;
    std::string table;
    fs::path outputDir;
    exporting::ExportFormat format = exporting::ExportFormat::Jpeg;
    std::string namePattern = kDefaultNamePattern;
    // Stays 0 when --jobs is absent, until parseOptions fills it from the hardware.
    unsigned jobs = 0;
    // Defaults to 1/1, which takes every row.
    Shard shard;
    bool resume = false;
    bool overwrite = false;
    bool projects = false;
    Progress progress = Progress::Auto;
};

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    std::vector<std::string> positional;
    bool haveOutput = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as this option's value, advancing the loop's i so that argument
        // is not read again as an option. A missing value throws, naming the option.
        auto value = [&](const char* what) -> const std::string& {
            if (++i >= args.size()) throw Usage{a + " needs " + what};
            return args[i];
        };
        if (a == "-o" || a == "--output") {
            o.outputDir = value("a folder");
            haveOutput = true;
        } else if (a == "--format") {
            auto format = exporting::formatNamed(value("jpg, png or pdf"));
            if (!format) throw Usage{"--format must be " + exporting::formatChoicesText()};
            o.format = *format;
        } else if (a == "--name") {
            o.namePattern = value("a pattern such as {{row}}");
        } else if (a == "--jobs") {
            const std::string& v = value("a number");
            unsigned n = 0;
            // from_chars must use the whole text, so "4x", "" and "-1" fail; so do 0 and anything
            // over kMaxJobs.
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 1 || n > kMaxJobs)
                throw Usage{"--jobs must be a number from 1 to " + std::to_string(kMaxJobs)};
            o.jobs = n;
        } else if (a == "--shard") {
            auto shard = Shard::parse(value("K/N"));
            if (!shard) throw Usage{"--shard must be K/N with 1 <= K <= N"};
            o.shard = *shard;
        } else if (a == "--resume") {
            o.resume = true;
        } else if (a == "--overwrite") {
            o.overwrite = true;
        } else if (a == "--projects") {
            o.projects = true;
        } else if (a == "--progress") {
            const std::string& v = value("auto, bar, jsonl or none");
            if (v == "auto")
                o.progress = Progress::Auto;
            else if (v == "bar")
                o.progress = Progress::Bar;
            else if (v == "jsonl")
                o.progress = Progress::Jsonl;
            else if (v == "none")
                o.progress = Progress::None;
            else
                throw Usage{"--progress must be auto, bar, jsonl or none"};
        } else if (!a.empty() && a[0] == '-') {
            // Anything else starting with '-' is refused, including a lone "-".
            throw Usage{"unknown option " + a};
        } else {
            positional.push_back(a);
        }
    }
    // --projects writes into the data directory, so -o with it is refused; without --projects, -o
    // is required.
    if (o.projects && haveOutput)
        throw Usage{"--projects makes projects in the data directory: leave out -o"};
    if (positional.size() != 2 || (!haveOutput && !o.projects))
        throw Usage{"batch needs DESIGN TABLE -o DIR"};
    o.design = positional[0];
    o.table = positional[1];
    // hardware_concurrency may return 0 when it cannot tell; the clamp makes that 1 and caps large
    // machines at kMaxJobs.
    if (o.jobs == 0) o.jobs = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxJobs);
    // Auto becomes a bar only when stderr is a terminal, so redirected output gets no escape
    // codes.
    if (o.progress == Progress::Auto) o.progress = ::isatty(STDERR_FILENO) ? Progress::Bar : Progress::None;
    return o;
}

// An existing folder is taken as it is. Otherwise a name that is one safe path component is looked
// up as a project of the data directory. Failing both, the argument comes back unchanged, and
// loading it reports the problem.
fs::path resolveDesign(const std::string& arg, const std::optional<fs::path>& dataDir) {
    std::error_code ec;
    if (fs::is_directory(arg, ec)) return arg;
    if (isSafePathComponent(arg)) {
        storage::ProjectStore store(DataLocations::resolve(dataDir).documents);
        if (auto folder = store.photoDirectory(arg); folder && fs::is_directory(*folder, ec)) return *folder;
    }
    return arg;
}

// SIGINT and SIGTERM ask the batch to stop for as long as it runs; the handlers before come back after.
class StopSignals {
  public:
    StopSignals() {
        // Cleared first, so a stop requested during an earlier batch in the same process does not
        // end this one.
        batchStopRequested() = 0;
        struct sigaction action {};
        // A captureless lambda converts to the plain function pointer that sa_handler takes. The
        // handler only stores into the atomic flag.
        action.sa_handler = [](int) { batchStopRequested() = 1; };
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

std::string formatDuration(double seconds) {
    // Rounds to whole seconds and treats negatives as 0: 3725.4 gives "1:02:05", and 65 gives
    // "1:05".
    const long s = std::lround(std::max(0.0, seconds));
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

// What the rows came to, and the one place that reports them.
class Report {
  public:
    Report(Progress progress, std::size_t total, std::ostream& out, std::ostream& err)
        : progress_(progress), total_(total), out_(out), err_(err), start_(Clock::now()) {}

    // An error counts as failed whatever skipped says; only a row without an error can count as
    // skipped.
    void row(std::size_t number, const fs::path& file, bool skipped,
             const std::optional<std::string>& error) {
        // Workers report concurrently; the lock keeps the counters consistent and stops lines on
        // out and err from interleaving.
        std::lock_guard lock(mutex_);
        ++done_;
        if (error) {
            ++failed_;
            // Wipes the bar so the message starts on a clean line; the next drawBar redraws it.
            clearBar();
            err_ << "plakio-cli: row " << number << ": " << *error << '\n';
        } else if (skipped) {
            ++skipped_;
        } else {
            ++written_;
        }
        if (progress_ == Progress::Jsonl) {
            // One JSON object per row on out, flushed at once so a reader of the stream sees each
            // row as it finishes. "error" is null for a row that succeeded.
            json::Value line = {{"row", static_cast<std::int64_t>(number)},
                                {"file", file.string()},
                                {"ok", !error},
                                {"error", error ? json::Value(*error) : json::Value()}};
            // The key is present only for skipped rows.
            if (skipped) line["skipped"] = true;
            out_ << json::serialize(line, false) << '\n' << std::flush;
        } else if (progress_ == Progress::Bar) {
            drawBar(false);
        }
    }

    // The last word: how many were written, failed and skipped, how long it took, and whether it was cut
    // short.
    void summary(bool interrupted) {
        std::lock_guard lock(mutex_);
        if (progress_ == Progress::Bar) drawBar(true);
        const double seconds = elapsed();
        if (progress_ == Progress::Jsonl) {
            json::Value line = {{"summary",
                                 {{"total", static_cast<std::int64_t>(total_)},
                                  {"written", static_cast<std::int64_t>(written_)},
                                  {"failed", static_cast<std::int64_t>(failed_)},
                                  {"skipped", static_cast<std::int64_t>(skipped_)},
                                  {"interrupted", interrupted},
                                  {"seconds", seconds}}}};
            out_ << json::serialize(line, false) << '\n' << std::flush;
        }
        char timing[96];
        std::snprintf(timing, sizeof timing, "%.1f s", seconds);
        err_ << "plakio-cli: ";
        // done_ counts the rows reported so far, which after a stop may be fewer than total.
        if (interrupted) err_ << "interrupted after " << done_ << " of " << total_ << " rows: ";
        err_ << written_ << (written_ == 1 ? " banner" : " banners") << " in " << timing;
        if (written_ > 0) {
            // Wall time divided by banners written: 12.0 s for 40 banners shows 300 ms each. With
            // several jobs, this is not how long one banner takes.
            std::snprintf(timing, sizeof timing, " (%.0f ms each)",
                          seconds * 1000 / static_cast<double>(written_));
            err_ << timing;
        }
        if (skipped_) err_ << "; " << skipped_ << " already there";
        if (failed_) err_ << "; " << failed_ << (failed_ == 1 ? " row failed" : " rows failed");
        err_ << '\n' << std::flush;
    }

    // Called after the workers are joined, so it takes no lock.
    std::size_t failed() const { return failed_; }

  private:
    using Clock = std::chrono::steady_clock;
    double elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    void clearBar() {
        // "\r" returns to the line's start and "\033[K" erases to its end.
        if (progress_ == Progress::Bar && barShown_) err_ << "\r\033[K";
    }

    void drawBar(bool final) {
        const double seconds = elapsed();
        // A few times a second is all a person can read.
        if (!final && seconds - lastBar_ < 0.1 && done_ != total_) return;
        lastBar_ = seconds;
        constexpr int kWidth = 30;
        // An empty shard counts as complete, so the bar is full instead of dividing by zero.
        const double part = total_ ? static_cast<double>(done_) / static_cast<double>(total_) : 1.0;
        // For 7 of 20 rows: 0.35 * 30 = 10.5, truncated to 10 '#' and 20 '-'.
        const int filled = static_cast<int>(part * kWidth);
        const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0;
        std::string bar(static_cast<size_t>(filled), '#');
        bar.append(static_cast<size_t>(kWidth - filled), '-');
        char line[160];
        std::snprintf(
            line, sizeof line, "\r[%s] %zu/%zu rows  %.1f/s  %s left\033[K", bar.c_str(), done_, total_, rate,
            rate > 0 ? formatDuration(static_cast<double>(total_ - done_) / rate).c_str() : "--:--");
        err_ << line;
        if (final) err_ << '\n';
        err_ << std::flush;
        barShown_ = true;
    }

    std::mutex mutex_;
    Progress progress_;
    std::size_t total_;
    std::ostream& out_;
    std::ostream& err_;
    Clock::time_point start_;
    // Starting at -1 makes the first report draw at once, since its elapsed time is already more
    // than 0.1 past it.
    double lastBar_ = -1;
    // Set after the first draw; until then clearBar writes nothing.
    bool barShown_ = false;
    std::size_t done_ = 0, written_ = 0, failed_ = 0, skipped_ = 0;
};

// Formats a table error as "table.csv:12: message".
std::string tableWhere(const Options& o, const TableError& e) {
    return o.table + ":" + std::to_string(e.line) + ": " + e.message;
}

// The rows of this shard, handed to the workers one at a time.
class RowQueue {
  public:
    // Constructing the reader reads the header at once.
    RowQueue(std::istream& in, TableKind kind, const Shard& shard) : reader_(in, kind), shard_(shard) {}
    TableReader& reader() { return reader_; }
    // TableReader has no lock of its own, so every worker's call goes through this mutex. Once a
    // stop is requested it hands out nothing more, which ends each worker's loop.
    std::optional<TableRow> next() {
        std::lock_guard lock(mutex_);
        if (batchStopRequested()) return std::nullopt;
        // Rows of other shards are read and dropped here. The loop ends with nothing at the
        // table's end or on a table error, which runBatch looks up afterwards through reader().
        while (auto row = reader_.next())
            if (shard_.takes(row->number)) return row;
        return std::nullopt;
    }

  private:
    std::mutex mutex_;
    TableReader reader_;
    Shard shard_;
};

// Draws the design filled with one row and writes it, all or nothing.
std::optional<std::string> writeRow(LoadedProject& project, CampaignDesign& design,
                                    const std::vector<std::string>& columns, const TableRow& row,
                                    const RowPictures& pictures, const fs::path& file, const Options& o,
                                    const CliServices& services) {
    // fill's message, if any, becomes the row's error, and nothing is written.
    if (auto problem = design.fill(columns, row.cells, pictures)) return problem;
    std::error_code ec;
    // symlink_status makes a dangling link at the target count as existing; --overwrite skips the
    // check.
    if (!o.overwrite && fs::exists(fs::symlink_status(file, ec)))
        return "\"" + file.filename().string() + "\" exists (--overwrite replaces it)";
    AtomicFileWriter writer(file);
    if (!writer.isOpen()) return "could not write \"" + file.string() + "\"";
    RenderedBands picture(*project.canvas.layersView, services.renderer, project.flat);
    const exporting::ExportedFile exported =
        exporting::exportBands(picture, project.native, o.format, services.codec, services.renderer, writer);
    // A failed write reports the path; otherwise the exporter's own error is passed on.
    if (!exported) return writer.failed() ? "could not write \"" + file.string() + "\"" : exported.error;
    if (!writer.commit()) return "could not write \"" + file.string() + "\"";
    return std::nullopt;
}

// The design filled with one row, saved as a new project of the data directory, titled by the row's
// name, to be edited like any other.
std::optional<std::string> saveRowAsProject(LoadedProject& project, CampaignDesign& design,
                                            const std::vector<std::string>& columns, const TableRow& row,
                                            const RowPictures& pictures, const std::string& title,
                                            const fs::path& folder, const CliServices& services) {
    if (auto problem = design.fill(columns, row.cells, pictures)) return problem;
    // A worker reuses one project row after row, so the title and the record of saved layer files
    // are reset before each save.
    project.canvas.drawingTitle = title;
    // A fresh folder each time: nothing of the design's own files may be taken as this project's.
    project.canvas.savedLayerFiles().forget();
    VirtualTimeQueue clock;
    storage::DrawingFolder format({services.codec, services.renderer, clock, project.scale});
    // Saves share the data directory's folder for saves under way, which one save tidies away while
    // another may be using it: one at a time.
    static std::mutex saving;
    // Held for the whole save, so with --projects the saves run one at a time whatever --jobs
    // says.
    std::lock_guard lock(saving);
    if (auto status = format.saveDrawingToDirectory(folder, project.canvas, true); !status)
        return "could not save the project: " + status.message;
    return std::nullopt;
}

int runBatch(const Options& o, const std::optional<fs::path>& dataDir, std::ostream& out, std::ostream& err,
             const CliServices& services) {
    // Prints the reason and hands back the status, so each check can simply return refuse(...).
    auto refuse = [&](const std::string& why, int status) {
        err << "plakio-cli: " << why << '\n';
        return status;
    };
    const fs::path designFolder = resolveDesign(o.design, dataDir);
    std::string problem;
    const LoadedFor use = o.projects ? LoadedFor::Saving : LoadedFor::Drawing;
    std::optional<LoadedProject> first = loadProject(designFolder, std::nullopt, services, &problem, use);
    if (!first) return refuse(designFolder.string() + ": " + problem, 1);
    // The first loaded project serves both the checks and, later, the calling thread's own work.
    auto firstDesign = std::make_unique<CampaignDesign>(first->canvas);

    const TableKind kind = tableKindOf(o.table);
    std::error_code ec;
    // Refuses a folder or a missing path with status 2 before trying to open it.
    if (!fs::is_regular_file(o.table, ec)) return refuse(o.table + ": not a readable file", 2);
    const std::string extension = std::string(".") + exporting::extensionFor(o.format);

    // Everything that could stop the whole campaign is found before the first banner: the columns, the
    // table's form, the names and the files already there.
    std::size_t total = 0;
    std::vector<std::string> columns;
    {
        // The first pass: its stream and reader close at the end of this block, and the second
        // pass reopens the file from its start.
        std::ifstream in(o.table, std::ios::binary);
        if (!in) return refuse(o.table + ": could not be read", 2);
        TableReader reader(in, kind);
        if (reader.error()) return refuse(tableWhere(o, *reader.error()), 2);
        columns = reader.columns();
        // Returns on the first name, so only one missing column is reported.
        for (const std::string& name : firstDesign->missingFrom(columns))
            return refuse(
                o.table + ": no column \"" + name + "\" for the design's placeholder {{" + name + "}}", 2);
        const NamePattern names{o.namePattern, columns};
        for (const std::string& name : names.unknownNames())
            return refuse("--name: no column \"" + name + "\" in " + o.table, 2);
        NameRegistry registry;
        // Every row's name is claimed, not just this shard's, so machines running different shards
        // never write the same file name.
        while (auto row = reader.next()) {
            const std::string file = names.fileName(row->number, row->cells, extension);
            if (auto earlier = registry.claim(file, row->number))
                return refuse("rows " + std::to_string(*earlier) + " and " + std::to_string(row->number) +
                                  " would both be written to \"" + file + "\"",
                              2);
            if (!o.shard.takes(row->number)) continue;
            // total counts only this shard's rows; it sizes the progress bar and caps the number
            // of workers.
            ++total;
            // With --resume, an existing file is left to the per-row check; with --projects,
            // nothing goes to outputDir.
            if (!o.projects && !o.overwrite && !o.resume &&
                fs::exists(fs::symlink_status(o.outputDir / file, ec)))
                return refuse("\"" + (o.outputDir / file).string() +
                                  "\" exists (--overwrite replaces it, --resume keeps it)",
                              2);
        }
        // next() returns nothing on an error just as at the end, so the error is checked
        // separately here.
        if (reader.error()) return refuse(tableWhere(o, *reader.error()), 2);
    }
    // Resolved even without --projects; only target uses it then.
    const fs::path drawings =
        storage::ProjectStore(DataLocations::resolve(dataDir).documents).drawingsDirectory();
    const fs::path target = o.projects ? drawings : o.outputDir;
    // Errors go into ec, and is_directory decides instead, so an existing folder passes.
    fs::create_directories(target, ec);
    if (!fs::is_directory(target, ec)) return refuse("could not make the folder " + target.string(), 1);

    // The second pass reads rows while the workers run, so only the rows not yet handed out are
    // held in memory.
    std::ifstream in(o.table, std::ios::binary);
    if (!in) return refuse(o.table + ": could not be read", 2);
    RowQueue rows(in, kind, o.shard);
    // Picture paths in cells are relative to the table's folder, not to the working directory.
    const RowPictures pictures(fs::path(o.table).parent_path(), services.codec);
    const NamePattern names{o.namePattern, columns};
    Report report(o.progress, total, out, err);
    // Installed after the checks and just before the work starts. A signal before this point meets
    // whichever handler was set before.
    StopSignals signals;

    // Each worker draws its own copy of the design; the first is the one loaded for the checks.
    auto work = [&](LoadedProject& project, CampaignDesign& design) {
        while (auto row = rows.next()) {
            if (o.projects) {
                // Each row gets a fresh drawing ID as its folder, and its title is the name
                // pattern without an extension.
                const fs::path folder = drawings / storage::ProjectStore::newDrawingID();
                const std::string title = names.fileName(row->number, row->cells, "");
                report.row(
                    row->number, folder, false,
                    saveRowAsProject(project, design, columns, *row, pictures, title, folder, services));
                continue;
            }
            const fs::path file = o.outputDir / names.fileName(row->number, row->cells, extension);
            // A file that looksFinished accepts is counted as skipped and not drawn again.
            if (o.resume && looksFinished(file, exporting::extensionFor(o.format))) {
                report.row(row->number, file, true, std::nullopt);
                continue;
            }
            report.row(row->number, file, false,
                       writeRow(project, design, columns, *row, pictures, file, o, services));
        }
    };
    // No more workers than rows: 3 rows with --jobs 8 gives 3 workers. An empty shard still gets
    // one worker, which finds no row.
    const unsigned workers =
        static_cast<unsigned>(std::min<std::size_t>(o.jobs, std::max<std::size_t>(total, 1)));
    std::vector<std::thread> threads;
    // The calling thread is one worker, so workers - 1 extra projects are loaded, each with its
    // own design, since every worker fills its design in place.
    std::vector<std::optional<LoadedProject>> copies(workers > 1 ? workers - 1 : 0);
    std::vector<std::unique_ptr<CampaignDesign>> copyDesigns(copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        copies[i] = loadProject(designFolder, std::nullopt, services, &problem, use);
        // A failed load stops making copies. The workers already started, plus the calling thread,
        // share the rows.
        if (!copies[i]) break;
        copyDesigns[i] = std::make_unique<CampaignDesign>(copies[i]->canvas);
        threads.emplace_back(work, std::ref(*copies[i]), std::ref(*copyDesigns[i]));
    }
    // The calling thread works as well, after starting the others, and then waits for them.
    work(*first, *firstDesign);
    for (auto& thread : threads)
        thread.join();

    // Read after every thread is joined, so the flag covers the whole run.
    const bool interrupted = batchStopRequested() != 0;
    if (!interrupted && rows.reader().error()) {
        // The table changed under us since it was checked.
        report.summary(false);
        // Reported after the summary, with status 1 rather than the first pass's 2.
        return refuse(tableWhere(o, *rows.reader().error()), 1);
    }
    report.summary(interrupted);
    // 128 + 2, the shell's status for an end by SIGINT, used here for SIGTERM as well.
    if (interrupted) return 130;
    return report.failed() ? 1 : 0;
}

} // namespace

int batch(const std::vector<std::string>& args, const std::optional<fs::path>& dataDir, std::ostream& out,
          std::ostream& err, const CliServices& services) {
    Options options;
    try {
        options = parseOptions(args);
    } catch (const Usage& usage) {
        // Usage errors return 2 before anything is loaded or read.
        err << "plakio-cli: " << usage.message << "\nTry 'plakio-cli --help'.\n";
        return 2;
    }
    return runBatch(options, dataDir, out, err, services);
}

} // namespace plakio::cli
