// The batch command's work: the window's load and check calls, run once per output and
// check, with progress on a terminal and results as text or JSON.
#include "cli/runner.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <list>
#include <optional>
#include <vector>

#include "base/message.h"
#include "base/process.h"
#include "blif/load.h"
#include "check/checks.h"
#include "cli/json.h"
#include "cli/progress.h"
#include "cli/proof_run.h"
#include "cli/trace_tail.h"

namespace {

using check_function = int (*)(std::string, b_automaton*, std::list<std::string>, int, check_run*);

check_function function_of(check_kind check) {
    switch (check) {
    case check_kind::always_true:
        return check_always_true_property;
    case check_kind::always_false:
        return check_always_false_property;
    case check_kind::exists_true:
        return check_exists_true_property;
    case check_kind::exists_false:
        return check_exists_false_property;
    case check_kind::exh_exists_true:
        return check_exh_exists_true_property;
    case check_kind::exh_exists_false:
        return check_exh_exists_false_property;
    case check_kind::backward_always_false:
        return check_backward_always_false_property;
    }
    return nullptr;
}

bool reports_states(check_kind check) {
    return check != check_kind::backward_always_false;
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// While alive: messages for the user go to err, and so do the last silenced traces when
// the process ends before any message said why.
class message_routing {
public:
    message_routing(std::ostream& err, cerr_silencer* silencer)
        : previous_message_(set_message_function([&err, silencer](const std::string& text) {
              if (silencer != nullptr) {
                  silencer->forget_tail();
              }
              err << text << std::endl;
          })),
          previous_hook_(set_process_end_hook([silencer](int) {
              if (silencer != nullptr) {
                  silencer->show_tail();
              }
          })) {}
    ~message_routing() {
        set_process_end_hook(std::move(previous_hook_));
        set_message_function(std::move(previous_message_));
    }
    message_routing(const message_routing&) = delete;
    message_routing& operator=(const message_routing&) = delete;

private:
    message_function previous_message_;
    process_end_hook previous_hook_;
};

// The output indices to check, in the order asked; empty after a message on err.
std::vector<int> chosen_outputs(const cli_options& options,
                                const std::vector<std::string>& output_names, std::ostream& err) {
    std::vector<int> indices;
    if (options.outputs.empty()) {
        if (output_names.empty()) {
            err << "trelvane-check: " << options.model << " has no outputs to check\n";
        }
        for (std::size_t i = 0; i < output_names.size(); ++i) {
            indices.push_back(static_cast<int>(i));
        }
        return indices;
    }
    for (const std::string& name : options.outputs) {
        std::size_t i = 0;
        while (i < output_names.size() && output_names[i] != name) {
            ++i;
        }
        if (i == output_names.size()) {
            err << "trelvane-check: no output '" << name << "' in " << options.model
                << " (its outputs:";
            for (std::size_t k = 0; k < output_names.size(); ++k) {
                err << (k == 0 ? " " : ", ") << output_names[k];
            }
            err << ")\n";
            return {};
        }
        indices.push_back(static_cast<int>(i));
    }
    return indices;
}

check_outcome run_one(b_automaton* automaton, const std::vector<std::string>& output_names,
                      int index, check_kind check, std::string report, std::ostream& err) {
    check_outcome outcome;
    outcome.output = output_names[index];
    outcome.check = check;
    outcome.report = std::move(report);

    check_run run;
    std::optional<progress_line> progress;
    if (isatty(STDERR_FILENO)) {
        progress.emplace(err, outcome.output + " " + check_name(check), steady_seconds);
        run.progress = [&progress](long explored, std::size_t queued) {
            progress->update(explored, queued);
        };
    }
    double start = steady_seconds();
    int verified = function_of(check)(outcome.report, automaton,
                                      {output_names.begin(), output_names.end()}, index, &run);
    outcome.seconds = steady_seconds() - start;
    if (progress) {
        progress->finish();
    }
    outcome.verified = verified != 0;
    outcome.findings = run.findings;
    outcome.states = run.states;
    return outcome;
}

int run_checks(const cli_options& options, std::ostream& out, std::ostream& err,
               cerr_silencer* silencer) {
    if (!options.report_dir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.report_dir, error);
        if (error) {
            err << "trelvane-check: cannot create the report folder '" << options.report_dir
                << "': " << error.message() << "\n";
            return 2;
        }
    }

    blif_load_result model = load_blif_model(options.model);
    if (!model.loaded) {
        if (silencer != nullptr) {
            silencer->show_tail();
        }
        err << model.message << std::endl;
        return 2;
    }
    std::vector<int> indices = chosen_outputs(options, model.output_names, err);
    if (indices.empty()) {
        return 2;
    }
    if (options.method != check_method::explore) {
        return run_proof_checks(options, model, indices, out, err);
    }

    std::size_t output_width = 0;
    for (int index : indices) {
        output_width = std::max(output_width, model.output_names[index].size());
    }
    bool all_verified = true;
    for (int index : indices) {
        for (check_kind check : options.checks) {
            std::string report =
                options.report_dir.empty()
                    ? model.rst_name
                    : report_file(options.report_dir, model.output_names[index], check);
            check_outcome outcome =
                run_one(model.automaton.get(), model.output_names, index, check, report, err);
            out << (options.json ? json_line(outcome) : result_line(outcome, output_width))
                << std::endl;
            all_verified = all_verified && outcome.verified;
        }
    }
    return all_verified ? 0 : 3;
}

} // namespace

std::string result_line(const check_outcome& outcome, std::size_t output_width) {
    const std::size_t check_width = check_name(check_kind::backward_always_false).size();
    const std::size_t verdict_width = std::string("NOT VERIFIED").size();
    std::string line = outcome.output;
    line.append(output_width > line.size() ? output_width - line.size() : 0, ' ');
    std::string check = check_name(outcome.check);
    check.append(check_width - check.size(), ' ');
    std::string verdict = outcome.verified ? "VERIFIED" : "NOT VERIFIED";
    verdict.append(verdict_width - verdict.size(), ' ');
    line += "  " + check + "  " + verdict + "  findings " + std::to_string(outcome.findings) +
            "  states " +
            (reports_states(outcome.check) ? std::to_string(outcome.states) : std::string("-")) +
            "  " + seconds_text(outcome.seconds) + " s";
    return line;
}

std::string json_line(const check_outcome& outcome) {
    return "{\"output\": " + json_string(outcome.output) + ", \"check\": \"" +
           check_name(outcome.check) +
           "\", \"verified\": " + (outcome.verified ? "true" : "false") +
           ", \"findings\": " + std::to_string(outcome.findings) + ", \"states\": " +
           (reports_states(outcome.check) ? std::to_string(outcome.states) : "null") +
           ", \"seconds\": " + seconds_text(outcome.seconds) +
           ", \"report\": " + json_string(outcome.report) + "}";
}

std::string report_file(const std::string& dir, const std::string& output, check_kind check) {
    std::string name;
    for (char c : output) {
        unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || c == '_' || c == '@' || c == '-' || c == '.') {
            name += c;
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            name += escape;
        }
    }
    name += "." + check_name(check) + ".rst";
    return (std::filesystem::path(dir) / name).string();
}

int run_batch(const cli_options& options, std::ostream& out) {
    std::optional<cerr_silencer> silencer;
    if (options.quiet) {
        silencer.emplace();
    }
    std::ostream err(silencer ? silencer->original() : std::cerr.rdbuf());
    err.setf(std::ios::unitbuf);
    message_routing routing(err, silencer ? &*silencer : nullptr);
    return run_checks(options, out, err, silencer ? &*silencer : nullptr);
}
